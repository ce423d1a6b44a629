#include "refhost/shell/MainWindow.h"

#include <QApplication>

#include <cstdio>

using namespace refhost;

// scripts/run knows this exit status.
constexpr int NoDisplay = 3;

int main(int argc, char* argv[])
try {
    const Options options = Options::Parse(QStringList(argv, argv + argc));
    if (options.help)
        return std::fputs(Options::Help(), stdout) < 0;
    if (std::ranges::all_of(std::array{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, qEnvironmentVariableIsEmpty)) {
        std::fputs("velmora-host: There is no display to open the window on.\n", stderr);
        return NoDisplay;
    }

    const QApplication application(argc, argv);
    SetUpChineseInterface();
    MainWindow window(options);
    window.show();
    if (options.open)
        window.OpenScreen(*options.open);
    return QApplication::exec();
} catch (...) {
    std::fprintf(stderr, "velmora-host: %s\n", qUtf8Printable(CurrentExceptionMessage()));
    return 1;
}
