/*
 * Turns the command line into an Options value, or throws a message that names the wrong argument.
 * Parse needs no application object, so main can answer --help and report mistakes before it looks
 * for a display.
 */
#include "refhost/shell/Options.h"

#include "refhost/store/Settings.h"

#include <QCommandLineParser>
#include <QStandardPaths>

namespace refhost {

const char* Options::Help()
{
    return R"(Usage: velmora-host [options]
The reference host of the Velmora module, with sample data and a simulated tax office.

  --open SCREEN     open a screen at once: declare, correct or batch
  --data DIR        the data folder (default: your application data folder)
  --area CODE       use this area code in place of that in settings.ini
  --enterprises N   fill a new data folder with N enterprises (1 to 100000)
  --module FILE     the module to load (default: Velmora.so beside this program)
  --help            show this text
)";
}

Options Options::Parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.addOption(QCommandLineOption(QStringList{"h", "help"}));
    for (const char* name : {"open", "data", "area", "enterprises", "module"})
        parser.addOption({name, {}, "value"});
    // Unlike process(), parse() neither prints nor exits, which leaves the reporting to the
    // caller's exception handler.
    if (!parser.parse(arguments))
        throw Exception(parser.errorText() + " Try --help.");
    if (!parser.positionalArguments().isEmpty())
        throw Exception(Format("Unexpected argument '%s'. Try --help.", parser.positionalArguments().first()));

    // Filled by position, so the order must match the fields of Options; the enterprises and the
    // screen keep their defaults.
    Options options{parser.isSet("help"), parser.value("data"), parser.value("module"), parser.value("area")};
    if (options.dataFolder.isEmpty())
        options.dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/velmora-host";
    // toInt gives 0 for text such as "abc" and for a number too large for an int, so the lower
    // bound refuses these too.
    if (parser.isSet("enterprises")) {
        options.enterprises = parser.value("enterprises").toInt();
        if (options.enterprises < 1 || options.enterprises > 100000)
            throw Exception("--enterprises takes a number from 1 to 100000.");
    }
    // Tested with isSet because an empty code otherwise means that of the settings.
    if (parser.isSet("area") && !IsAreaCode(options.areaCode))
        throw Exception("--area takes an area code of six digits.");
    if (parser.isSet("open")) {
        options.open = FindScreen(parser.value("open"));
        if (!options.open)
            throw Exception("--open takes declare, correct or batch.");
    }
    return options;
}

} // namespace refhost
