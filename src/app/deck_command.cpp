/*
 * Parses the deck options, settles the output path and title, and leaves reading the images and
 * writing the deck to DeckWriter, whose error text decides the exit code.
 */
#include "app/deck_command.h"

#include "app/command_line.h"
#include "steps/deck_writer.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace glimso {

int runDeckCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.addPositionalArgument("IMAGE", "PNG images, one slide each");
    parser.addOption({{"o", "output"}, "deck to write", "DECK"});
    parser.addOption({"title", "the deck's title", "TEXT"});
    // parse() reports errors back, where process() would end the program itself. The parser treats
    // the first list entry as the program name, hence the text put in front.
    if (!parser.parse(QStringList{"glimso deck"} + arguments))
        return CommandLine::usage(err, parser.errorText());
    const QStringList images = parser.positionalArguments();
    if (images.isEmpty() || !parser.isSet("output") || parser.value("output").isEmpty())
        return CommandLine::usage(err, QStringLiteral("deck takes IMAGE... -o DECK.pptx [--title TEXT]"));
    const QString deck = QFileInfo(parser.value("output")).absoluteFilePath();
    // Only the last suffix is dropped: q3.final.pptx gives the title "q3.final". An explicit empty
    // --title counts as set and stays empty.
    const QString title = parser.isSet("title") ? parser.value("title") : QFileInfo(deck).completeBaseName();
    const QString error = DeckWriter::write(images, deck, title);
    if (!error.isEmpty()) {
        err << "glimso: " << error << "\n";
        return CommandLine::exitFailure;
    }
    out << deck << "\n";
    return CommandLine::exitOk;
}

} // namespace glimso
