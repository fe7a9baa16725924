// The deck's geometry and XML text.
#include "steps/pptx.h"

#include <gtest/gtest.h>

using namespace glimso;

namespace {
// It ends in a newline, so each expected text below continues on the second line of the part. The
// exact comparisons depend on that newline as much as on the attributes.
const QString decl = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
}

// The slide is 12192000 × 6858000 units and the margin is a fraction of each side: 0.04 leaves
// 487680 at left and right and 274320 at top and bottom, a box of 11216640 × 6309360. The smaller
// of the two scales wins, so the proportions survive, and the rest is split evenly.
TEST(PPTX, FitFillsTheBoxWithinTheMarginAndCentres)
{
    // The expected values are left, top, width and height in slide units, compared exactly, so
    // rounding matters.
    struct Case {
        QSizeF image;
        PPTX::Placement expected;
    };
    // The first case by numbers: 6309360 / 1800 = 3505.2 is less than 11216640 / 2880 ≈ 3894.7, so
    // the height decides. The width is 2880 × 3505.2 = 10094976 and the left edge (12192000 −
    // 10094976) / 2 = 1048512. In the wide case the scale is 1121.664, so the height 11216.64
    // rounds to 11217 and the top edge rounds to 3423392.
    const Case cases[] = {
        {{2880, 1800}, {1048512, 274320, 10094976, 6309360}},
        {{1920, 1080}, {487680, 274320, 11216640, 6309360}},
        {{800, 600}, {1889760, 274320, 8412480, 6309360}},
        {{1000, 4000}, {5307330, 274320, 1577340, 6309360}},
        {{1, 1}, {2941320, 274320, 6309360, 6309360}}, // enlarged, too
        {{10000, 10}, {487680, 3423392, 11216640, 11217}}, // wide: touches left and right
        {{0, 600}, {487680, 274320, 11216640, 6309360}}, // no size: the whole box
        {{-5, -5}, {487680, 274320, 11216640, 6309360}},
    };
    for (const Case& c : cases) {
        const PPTX::Placement p = PPTX::fit(c.image, 0.04);
        // The message spells out the placement, because the failure has to show which of the four
        // numbers is off.
        EXPECT_EQ(p, c.expected) << c.image.width() << "x" << c.image.height() << " gives " << p.x << "," << p.y
                                 << " " << p.cx << "x" << p.cy;
    }
}

// Relationship ids are shared out in a fixed order: rId1 for the slide master, then one for each
// slide, then the theme. With one slide the theme therefore gets rId3.
TEST(PPTX, OneSlideListsItsIdsAndTheThemeAfterIt)
{
    const auto parts = PPTX::parts({QSizeF(1920, 1080)}, QStringLiteral("Steps"));
    // Ten parts belong to every deck, and each slide adds two: its XML and its relationships. The
    // pictures are not among the parts; the slide only points at them.
    EXPECT_EQ(parts.size(), 12);
    // The id counts up from 256, the lowest value the format permits for a slide, while r:id must
    // match the entry in the relationships part, or the slide cannot be found.
    EXPECT_TRUE(parts["ppt/presentation.xml"].contains(
        "<p:sldIdLst><p:sldId id=\"256\" r:id=\"rId2\"/></p:sldIdLst>"));
    const QString rels = parts["ppt/_rels/presentation.xml.rels"];
    EXPECT_TRUE(rels.contains("Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide\" "
                              "Target=\"slides/slide1.xml\""));
    EXPECT_TRUE(rels.contains("Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme\""));
    const QString slide = parts["ppt/slides/slide1.xml"];
    // Shape id 1 is taken by the group at the root of the shape tree, as in the blank layout
    // below, so the picture starts at 2.
    EXPECT_TRUE(slide.contains("<p:cNvPr id=\"2\" name=\"Step 1\"/>"));
    // These are the numbers that fit gives for 1920 × 1080 with a margin of 0.04, which ties the
    // slide's XML to the geometry test above.
    EXPECT_TRUE(slide.contains("<a:off x=\"487680\" y=\"274320\"/><a:ext cx=\"11216640\" cy=\"6309360\"/>"));
    // Targets are relative to the slide's own folder, hence the step up with "../". The slide
    // needs both links: the layout it is based on and the picture it shows.
    EXPECT_EQ(parts["ppt/slides/_rels/slide1.xml.rels"],
              decl + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>"
                     "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" Target=\"../media/image1.png\"/>"
                     "</Relationships>");
}

TEST(PPTX, NoSlidesLeaveOutTheSlideListAndTheThemeIsRId2)
{
    const auto parts = PPTX::parts({}, QStringLiteral("Empty"));
    EXPECT_EQ(parts.size(), 10);
    // The element has to be absent altogether, not present and empty.
    EXPECT_FALSE(parts["ppt/presentation.xml"].contains("sldIdLst"));
    // The slash matters: the master and layout entries contain "slideMasters/" and
    // "slideLayouts/", which do not match "slides/", so only real slides would be caught.
    EXPECT_FALSE(parts["[Content_Types].xml"].contains("slides/"));
    // With no slides between them, the theme follows directly on the master's rId1. The closing
    // tag in the expected text also proves that it is the last entry.
    EXPECT_TRUE(parts["ppt/_rels/presentation.xml.rels"].contains(
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme\" "
        "Target=\"theme/theme1.xml\"/></Relationships>"));
}

// Three-digit numbers show that nothing is padded, cut or grouped, and that every counter keeps
// its own offset from the slide number.
TEST(PPTX, HundredsOfSlidesKeepTheirNumbersWhole)
{
    // The parentheses make a list of 120 equal sizes. For slide n the id is 255 + n and the
    // relationship is rId(n + 1), so slide 120 gets 375 and rId121, and the theme follows with
    // rId122.
    const auto parts = PPTX::parts(QList<QSizeF>(120, QSizeF(100, 100)), QStringLiteral("Many"));
    EXPECT_EQ(parts.size(), 10 + 2 * 120);
    EXPECT_TRUE(parts["ppt/presentation.xml"].contains("<p:sldId id=\"375\" r:id=\"rId121\"/></p:sldIdLst>"));
    EXPECT_TRUE(parts["ppt/_rels/presentation.xml.rels"].contains("Id=\"rId122\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme\""));
    EXPECT_TRUE(parts["ppt/slides/slide100.xml"].contains("name=\"Step 100\""));
    EXPECT_TRUE(parts["ppt/slides/_rels/slide100.xml.rels"].contains("Target=\"../media/image100.png\""));
    // The path counts from 1 like the slides. It must name the same file as
    // "../media/image100.png" does when resolved from ppt/slides, or the slide would show no
    // picture.
    EXPECT_EQ(PPTX::mediaPath(100), "ppt/media/image100.png");
}

// The ampersand must be replaced before the other characters or in the same pass; replaced last,
// it would turn "&lt;" into "&amp;lt;". The exact comparison would show such double escaping.
TEST(PPTX, TheTitleIsEscapedExceptForApostrophes)
{
    const auto parts = PPTX::parts({}, QStringLiteral("Q&A <new> \"x\" it's"));
    EXPECT_EQ(parts["docProps/core.xml"],
              decl + "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                     "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>Q&amp;A &lt;new&gt; &quot;x&quot; it's</dc:title>"
                     "<dc:creator>Glimso</dc:creator></cp:coreProperties>");
    // The title belongs in the core properties alone, so its escaped form must not turn up in a
    // slide, the theme or any other part.
    for (auto it = parts.cbegin(); it != parts.cend(); ++it)
        if (it.key() != "docProps/core.xml") EXPECT_FALSE(it.value().contains("Q&amp;A")) << it.key().toStdString();
}

// Two slides are the smallest deck that shows how repeated entries are joined. The comparison
// covers line breaks and the order of elements too, so a harmless-looking change of layout in the
// templates fails here.
TEST(PPTX, FixedPartsAreByteExact)
{
    const auto parts = PPTX::parts({QSizeF(10, 10), QSizeF(20, 10)}, QStringLiteral("t"));
    const QString relsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
    const QString officeRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // One default for "png" covers all the pictures, so only the XML parts need an override by
    // name. The slides come last, in their order.
    EXPECT_EQ(parts["[Content_Types].xml"],
              decl + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n"
                     "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\n"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>\n"
                     "<Default Extension=\"png\" ContentType=\"image/png\"/>\n"
                     "<Override PartName=\"/ppt/presentation.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>\n"
                     "<Override PartName=\"/ppt/slideMasters/slideMaster1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml\"/>\n"
                     "<Override PartName=\"/ppt/slideLayouts/slideLayout1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml\"/>\n"
                     "<Override PartName=\"/ppt/theme/theme1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>\n"
                     "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>\n"
                     "<Override PartName=\"/ppt/slides/slide1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>\n"
                     "<Override PartName=\"/ppt/slides/slide2.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>\n"
                     "</Types>");
    // The two types have different bases: the presentation's is an office relationship, the core
    // properties' a package one.
    EXPECT_EQ(parts["_rels/.rels"],
              decl + "<Relationships xmlns=\"" + relsNs + "\">\n"
                     "<Relationship Id=\"rId1\" Type=\"" + officeRels + "/officeDocument\" Target=\"ppt/presentation.xml\"/>\n"
                     "<Relationship Id=\"rId2\" Type=\"" + relsNs + "/metadata/core-properties\" Target=\"docProps/core.xml\"/>\n"
                     "</Relationships>");
    // The order of the children is fixed by the schema: masters, slides, slide size, notes size.
    // The slide size is the one that the placements are computed from.
    EXPECT_EQ(parts["ppt/presentation.xml"],
              decl + "<p:presentation xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:r=\"" + officeRels
                  + "\" xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" saveSubsetFonts=\"1\">"
                    "<p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>"
                    "<p:sldIdLst><p:sldId id=\"256\" r:id=\"rId2\"/><p:sldId id=\"257\" r:id=\"rId3\"/></p:sldIdLst>"
                    "<p:sldSz cx=\"12192000\" cy=\"6858000\"/><p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>");
    // Master and layout refer to each other: the master lists the layout and the theme, and the
    // layout's own part points back to the master.
    EXPECT_EQ(parts["ppt/slideMasters/_rels/slideMaster1.xml.rels"],
              decl + "<Relationships xmlns=\"" + relsNs + "\"><Relationship Id=\"rId1\" Type=\"" + officeRels
                  + "/slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/><Relationship Id=\"rId2\" Type=\""
                  + officeRels + "/theme\" Target=\"../theme/theme1.xml\"/></Relationships>");
    EXPECT_EQ(parts["ppt/slideLayouts/_rels/slideLayout1.xml.rels"],
              decl + "<Relationships xmlns=\"" + relsNs + "\"><Relationship Id=\"rId1\" Type=\"" + officeRels
                  + "/slideMaster\" Target=\"../slideMasters/slideMaster1.xml\"/></Relationships>");
    // The layout draws nothing: its shape tree holds just the mandatory root group, with all
    // offsets and extents zero.
    EXPECT_EQ(parts["ppt/slideLayouts/slideLayout1.xml"],
              decl + "<p:sldLayout xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:r=\"" + officeRels
                  + "\" xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" type=\"blank\" preserve=\"1\">"
                    "<p:cSld name=\"Blank\"><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
                    "</p:nvGrpSpPr><p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:chOff x=\"0\" "
                    "y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr></p:spTree></p:cSld><p:clrMapOvr>"
                    "<a:masterClrMapping/></p:clrMapOvr></p:sldLayout>");
    // The theme is long, so its start, two places inside and its end are checked instead of the
    // whole text.
    const QString theme = parts["ppt/theme/theme1.xml"];
    EXPECT_TRUE(theme.startsWith(decl + "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                                        "name=\"Glimso\"><a:themeElements><a:clrScheme name=\"Glimso\"><a:dk1>"
                                        "<a:srgbClr val=\"000000\"/></a:dk1><a:lt1><a:srgbClr val=\"FFFFFF\"/></a:lt1>"));
    EXPECT_TRUE(theme.contains("<a:majorFont><a:latin typeface=\"Helvetica Neue\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:majorFont>"));
    EXPECT_TRUE(theme.contains("<a:lnStyleLst><a:ln w=\"6350\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln>"));
    EXPECT_TRUE(theme.endsWith("</a:bgFillStyleLst></a:fmtScheme></a:themeElements></a:theme>"));
    // This also reaches the parts without an exact comparison above, such as the slide master.
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        EXPECT_TRUE(it.value().startsWith(decl)) << it.key().toStdString();
        EXPECT_FALSE(it.value().endsWith(u'\n')) << it.key().toStdString();
    }
}
