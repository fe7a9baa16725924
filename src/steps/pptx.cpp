/*
 * Builds the XML parts of a PowerPoint deck as a map from package path to text, with one slide for
 * each image size. parts calls a small builder for each part and places the pictures with fit;
 * nothing is written to disk, and the caller adds the image files at mediaPath. The parts refer to
 * each other by relationship ids (rId1, rId2 and so on), so an id used in a part's XML must match
 * the entry in that part's .rels text, which is built separately. Slides, images and ids are
 * numbered from 1.
 */
#include "steps/pptx.h"

#include <algorithm>
#include <cmath>

namespace glimso::PPTX {

namespace {

const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
const QString nsA = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
// Serves both as the r: namespace and as the prefix of the relationship types built below.
const QString nsR = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString nsP = QStringLiteral("http://schemas.openxmlformats.org/presentationml/2006/main");
const QString nsRelationships = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString nsContentTypes = QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");

const QString slideType = QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.slide+xml");

QString namespacesARP()
{
    return QStringLiteral(" xmlns:a=\"%1\" xmlns:r=\"%2\" xmlns:p=\"%3\"").arg(nsA, nsR, nsP);
}

// The type is only the last piece of the full name: "slide" becomes nsR followed by /slide. Values
// go in unescaped, so callers must pass text that is valid inside an XML attribute, and ids must
// be unique within one .rels part.
QString relationship(const QString& id, const QString& type, const QString& target)
{
    return QStringLiteral("<Relationship Id=\"%1\" Type=\"%2/%3\" Target=\"%4\"/>").arg(id, nsR, type, target);
}

QString relationships(const QString& children)
{
    return declaration + QStringLiteral("<Relationships xmlns=\"%1\">").arg(nsRelationships) + children
        + QStringLiteral("</Relationships>");
}

// The group-shape preamble every shape tree starts with.
const QString emptyGroup = QStringLiteral(
    "<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
    "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/>"
    "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>");

// The three defaults go by extension and cover the .rels files and the PNG images. A part with a
// type of its own needs an override, or it would count as plain application/xml. Part names start
// with a slash here, unlike the keys of the map that parts returns.
QString contentTypes(int slides)
{
    QString xml = declaration + QStringLiteral("<Types xmlns=\"%1\">\n").arg(nsContentTypes);
    const auto add = [&xml](const QString& element) { xml += element + u'\n'; };
    add(QStringLiteral("<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"));
    add(QStringLiteral("<Default Extension=\"xml\" ContentType=\"application/xml\"/>"));
    add(QStringLiteral("<Default Extension=\"png\" ContentType=\"image/png\"/>"));
    const auto override = [&add](const QString& part, const QString& type) {
        add(QStringLiteral("<Override PartName=\"%1\" ContentType=\"%2\"/>").arg(part, type));
    };
    override(QStringLiteral("/ppt/presentation.xml"),
             QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"));
    override(QStringLiteral("/ppt/slideMasters/slideMaster1.xml"),
             QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml"));
    override(QStringLiteral("/ppt/slideLayouts/slideLayout1.xml"),
             QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml"));
    override(QStringLiteral("/ppt/theme/theme1.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.theme+xml"));
    override(QStringLiteral("/docProps/core.xml"), QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml"));
    for (int i = 1; i <= slides; ++i) override(QStringLiteral("/ppt/slides/slide%1.xml").arg(i), slideType);
    return xml + QStringLiteral("</Types>");
}

QString packageRelationships()
{
    // The second relationship is spelled out because its type belongs to the package namespace,
    // whereas relationship prefixes nsR.
    return declaration + QStringLiteral("<Relationships xmlns=\"%1\">\n").arg(nsRelationships)
        + relationship(QStringLiteral("rId1"), QStringLiteral("officeDocument"), QStringLiteral("ppt/presentation.xml"))
        + u'\n'
        + QStringLiteral("<Relationship Id=\"rId2\" Type=\"%1/metadata/core-properties\" Target=\"docProps/core.xml\"/>\n")
              .arg(nsRelationships)
        + QStringLiteral("</Relationships>");
}

// The title is free text, so it is escaped, and it is joined with + rather than arg: a title such
// as "50%1" stays as typed.
QString coreProperties(const QString& title)
{
    // Qt's escaping is exactly the deck's rule: & < > and the double quote, not the apostrophe.
    return declaration
        + QStringLiteral("<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>")
        + title.toHtmlEscaped() + QStringLiteral("</dc:title><dc:creator>Glimso</dc:creator></cp:coreProperties>");
}

QString presentation(int slides)
{
    QString xml = declaration + QStringLiteral("<p:presentation") + namespacesARP()
        + QStringLiteral(" saveSubsetFonts=\"1\"><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>");
    if (slides > 0) {
        xml += QStringLiteral("<p:sldIdLst>");
        // Slide 1 gets id 256 and rId2, slide 3 gets 258 and rId4. The format wants slide ids of
        // at least 256, and rId1 is the master's, hence the two offsets.
        for (int i = 1; i <= slides; ++i)
            xml += QStringLiteral("<p:sldId id=\"%1\" r:id=\"rId%2\"/>").arg(255 + i).arg(i + 1);
        xml += QStringLiteral("</p:sldIdLst>");
    }
    return xml + QStringLiteral("<p:sldSz cx=\"%1\" cy=\"%2\"/><p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>")
                     .arg(kSlideWidth).arg(kSlideHeight);
}

// Must number the slides as presentation does: for two slides, rId1 is the master, rId2 and rId3
// the slides, and rId4 the theme, which takes the first id after them. Targets are relative to the
// ppt folder.
QString presentationRelationships(int slides)
{
    QString children = relationship(QStringLiteral("rId1"), QStringLiteral("slideMaster"),
                                    QStringLiteral("slideMasters/slideMaster1.xml"));
    for (int i = 1; i <= slides; ++i)
        children += relationship(QStringLiteral("rId%1").arg(i + 1), QStringLiteral("slide"),
                                 QStringLiteral("slides/slide%1.xml").arg(i));
    children += relationship(QStringLiteral("rId%1").arg(slides + 2), QStringLiteral("theme"),
                             QStringLiteral("theme/theme1.xml"));
    return relationships(children);
}

// The colour map ties the master's colour roles to the names defined in theme. The layout's id
// must differ from the master's own 2147483648 in presentation, so it takes the next number.
QString slideMaster()
{
    return declaration + QStringLiteral("<p:sldMaster") + namespacesARP()
        + QStringLiteral("><p:cSld><p:bg><p:bgPr><a:solidFill><a:srgbClr val=\"FFFFFF\"/></a:solidFill><a:effectLst/>"
                         "</p:bgPr></p:bg><p:spTree>")
        + emptyGroup
        + QStringLiteral("</p:spTree></p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" "
                         "accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" "
                         "accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"/><p:sldLayoutIdLst>"
                         "<p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/></p:sldLayoutIdLst></p:sldMaster>");
}

QString slideLayout()
{
    return declaration + QStringLiteral("<p:sldLayout") + namespacesARP()
        + QStringLiteral(" type=\"blank\" preserve=\"1\"><p:cSld name=\"Blank\"><p:spTree>") + emptyGroup
        + QStringLiteral("</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>");
}

// The format asks for at least three fills, lines, effects and background fills, so each list gets
// three: the same one repeated, except for the lines, which differ in width.
QString theme()
{
    QString colours;
    // These names are fixed by the format and are the ones the master's colour map points to.
    const std::pair<const char*, const char*> scheme[] = {
        {"dk1", "000000"},     {"lt1", "FFFFFF"},     {"dk2", "1F2937"},     {"lt2", "F3F4F6"},
        {"accent1", "3B82F6"}, {"accent2", "EF4444"}, {"accent3", "10B981"}, {"accent4", "F59E0B"},
        {"accent5", "8B5CF6"}, {"accent6", "EC4899"}, {"hlink", "2563EB"},   {"folHlink", "7C3AED"}};
    for (const auto& [name, value] : scheme)
        colours += QStringLiteral("<a:%1><a:srgbClr val=\"%2\"/></a:%1>").arg(QLatin1String(name), QLatin1String(value));
    const QString fonts = QStringLiteral("<a:latin typeface=\"Helvetica Neue\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/>");
    const QString fill = QStringLiteral("<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>");
    QString lines;
    // Widths are in EMU, 12700 to a point: half a point, one, and one and a half.
    for (const char* width : {"6350", "12700", "19050"})
        lines += QStringLiteral("<a:ln w=\"%1\">").arg(QLatin1String(width)) + fill + QStringLiteral("</a:ln>");
    const QString effect = QStringLiteral("<a:effectStyle><a:effectLst/></a:effectStyle>");
    return declaration + QStringLiteral("<a:theme xmlns:a=\"%1\" name=\"Glimso\"><a:themeElements><a:clrScheme name=\"Glimso\">").arg(nsA)
        + colours + QStringLiteral("</a:clrScheme><a:fontScheme name=\"Glimso\"><a:majorFont>") + fonts
        + QStringLiteral("</a:majorFont><a:minorFont>") + fonts
        + QStringLiteral("</a:minorFont></a:fontScheme><a:fmtScheme name=\"Glimso\"><a:fillStyleLst>") + fill.repeated(3)
        + QStringLiteral("</a:fillStyleLst><a:lnStyleLst>") + lines
        + QStringLiteral("</a:lnStyleLst><a:effectStyleLst>") + effect.repeated(3)
        + QStringLiteral("</a:effectStyleLst><a:bgFillStyleLst>") + fill.repeated(3)
        + QStringLiteral("</a:bgFillStyleLst></a:fmtScheme></a:themeElements></a:theme>");
}

// The picture's shape id is 2 because the group around it has 1, and rId2 is the image in
// slideRelationships. The image is stretched to fill its frame, so p must already have the image's
// proportions or the picture is distorted.
QString slide(int i, const Placement& p)
{
    return declaration + QStringLiteral("<p:sld") + namespacesARP() + QStringLiteral("><p:cSld><p:spTree>") + emptyGroup
        + QStringLiteral("<p:pic><p:nvPicPr><p:cNvPr id=\"2\" name=\"Step %1\"/><p:cNvPicPr><a:picLocks noChangeAspect=\"1\"/>"
                         "</p:cNvPicPr><p:nvPr/></p:nvPicPr><p:blipFill><a:blip r:embed=\"rId2\"/><a:stretch><a:fillRect/>"
                         "</a:stretch></p:blipFill><p:spPr><a:xfrm><a:off x=\"%2\" y=\"%3\"/><a:ext cx=\"%4\" cy=\"%5\"/>"
                         "</a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>")
              .arg(i).arg(p.x).arg(p.y).arg(p.cx).arg(p.cy)
        + QStringLiteral("</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>");
}

// Targets are relative to ppt/slides, hence the leading dots; the image name must agree with
// mediaPath, where the caller stores the file.
QString slideRelationships(int i)
{
    return relationships(relationship(QStringLiteral("rId1"), QStringLiteral("slideLayout"),
                                      QStringLiteral("../slideLayouts/slideLayout1.xml"))
                         + relationship(QStringLiteral("rId2"), QStringLiteral("image"),
                                        QStringLiteral("../media/image%1.png").arg(i)));
}

qint64 rounded(double v) { return qint64(std::round(v)); } // halves away from zero

} // namespace

// Centres an image on the slide at the largest size that fits inside the margins, enlarging small
// images too. On a 1600 by 900 slide with margin 0.05 the box is 1440 by 810, so an 800 by 800
// image is scaled by the smaller of 1.0125 and 1.8 to 810 by 810 and placed at 395, 45.
Placement fit(QSizeF imageSize, double margin)
{
    const double W = double(kSlideWidth), H = double(kSlideHeight);
    const double mx = margin * W, my = margin * H;
    const double bw = W - 2 * mx, bh = H - 2 * my;
    // Written as a negated test so that NaN is caught along with zero and negative sizes; such an
    // image gets the whole box.
    if (!(imageSize.width() > 0) || !(imageSize.height() > 0)) return {rounded(mx), rounded(my), rounded(bw), rounded(bh)};
    const double s = std::min(bh / imageSize.height(), bw / imageSize.width());
    const qint64 w = rounded(imageSize.width() * s), h = rounded(imageSize.height() * s);
    return {rounded((W - double(w)) / 2), rounded((H - double(h)) / 2), w, h};
}

QString mediaPath(int slide) { return QStringLiteral("ppt/media/image%1.png").arg(slide); }

QMap<QString, QString> parts(const QList<QSizeF>& imageSizes, const QString& title)
{
    const int n = int(imageSizes.size());
    QMap<QString, QString> result;
    result.insert(QStringLiteral("[Content_Types].xml"), contentTypes(n));
    result.insert(QStringLiteral("_rels/.rels"), packageRelationships());
    result.insert(QStringLiteral("docProps/core.xml"), coreProperties(title));
    result.insert(QStringLiteral("ppt/presentation.xml"), presentation(n));
    result.insert(QStringLiteral("ppt/_rels/presentation.xml.rels"), presentationRelationships(n));
    result.insert(QStringLiteral("ppt/slideMasters/slideMaster1.xml"), slideMaster());
    // rId1 must be the layout, as the master's layout list names it.
    result.insert(QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"),
                  relationships(relationship(QStringLiteral("rId1"), QStringLiteral("slideLayout"),
                                             QStringLiteral("../slideLayouts/slideLayout1.xml"))
                                + relationship(QStringLiteral("rId2"), QStringLiteral("theme"),
                                               QStringLiteral("../theme/theme1.xml"))));
    result.insert(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"), slideLayout());
    result.insert(QStringLiteral("ppt/slideLayouts/_rels/slideLayout1.xml.rels"),
                  relationships(relationship(QStringLiteral("rId1"), QStringLiteral("slideMaster"),
                                             QStringLiteral("../slideMasters/slideMaster1.xml"))));
    result.insert(QStringLiteral("ppt/theme/theme1.xml"), theme());
    // Slide 1 takes imageSizes[0]; with no sizes the deck has a master, layout and theme but no
    // slides.
    for (int i = 1; i <= n; ++i) {
        result.insert(QStringLiteral("ppt/slides/slide%1.xml").arg(i), slide(i, fit(imageSizes[i - 1], kMargin)));
        result.insert(QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(i), slideRelationships(i));
    }
    return result;
}

} // namespace glimso::PPTX
