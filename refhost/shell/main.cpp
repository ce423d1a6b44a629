#include "refhost/shell/MainWindow.h"

#include <QApplication>

#include <cstdio>

using namespace refhost;

// scripts/run knows this exit status.
constexpr int NoDisplay = 3;

int main(int argc, char* argv[])
{
    std::optional<QApplication> application;
    try {
        const Options options = Options::Parse(QStringList(argv, argv + argc));
        if (options.help)
            return std::fputs(Options::Help(), stdout) < 0;
        if (std::ranges::all_of(std::array{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                                qEnvironmentVariableIsEmpty)) {
            std::fputs("velmora-host: There is no display to open the window on.\n", stderr);
            return NoDisplay;
        }

        application.emplace(argc, argv);
        SetUpChineseInterface();
        MainWindow window(options);
        window.show();
        if (options.open)
            window.OpenScreen(*options.open);
        return QApplication::exec();
    } catch (...) {
        const QString message = CurrentExceptionMessage();
        std::fprintf(stderr, "velmora-host: %s\n", qUtf8Printable(message));
        // Started from a desktop, the program has no terminal to say it on. Off screen nobody could close the box.
        if (application && QGuiApplication::platformName() != "offscreen")
            ShowStartFailure(message);
        return 1;
    }
}
