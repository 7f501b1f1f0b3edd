// zandry: the desktop application.
#include <QApplication>
#include <csignal>
#include <cstdio>

#include "gui/app/command_line.h"
#include "gui/app/zandry_app.h"

int main(int argc, char* argv[])
{
    // Past a file size limit a save fails and is reported, instead of the
    // signal ending the program with unsaved documents and a temporary left.
    std::signal(SIGXFSZ, SIG_IGN);
    // --help and --version answer without a display.
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    for (const QString& arg : raw) {
        if (arg == QLatin1String("--"))
            break;
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(CommandLineUsage(QStringLiteral("zandry")).toLocal8Bit().constData(), stdout);
            return 0;
        }
        if (arg == QLatin1String("--version")) {
            std::printf("%s\n", VersionText().toLocal8Bit().constData());
            return 0;
        }
    }

    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zandry"));
    QApplication::setDesktopFileName(QStringLiteral("zandry"));

    const QStringList args = qt.arguments().mid(1); // Qt's own options removed
    const CCommandLineInfo cmd = ParseCommandLine(args);
    if (cmd.m_nAction == CCommandLineInfo::Error) {
        std::fprintf(stderr, "zandry: %s\nTry 'zandry --help'.\n", cmd.m_strError.toLocal8Bit().constData());
        return 2;
    }

    CZandryApp app;
    if (!app.InitInstance(args))
        return 1;
    return qt.exec();
}
