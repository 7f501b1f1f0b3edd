/*
 * Turns the argument list into one action, a list of paths and an embedding flag, and supplies the
 * usage and version texts. Arguments are read from left to right, and the first help, version or
 * unknown option ends the parse, so what follows it is not looked at.
 */
#include "gui/app/command_line.h"

CCommandLineInfo ParseCommandLine(const QStringList& args)
{
    CCommandLineInfo info;
    bool bOptions = true;
    for (const QString& arg : args) {
        if (bOptions && arg == QLatin1String("--")) {
            bOptions = false;
        } else if (bOptions && (arg == QLatin1String("--help") || arg == QLatin1String("-h"))) {
            info.m_nAction = CCommandLineInfo::ShowHelp;
            return info;
        } else if (bOptions && arg == QLatin1String("--version")) {
            info.m_nAction = CCommandLineInfo::ShowVersion;
            return info;
        } else if (bOptions && arg.size() >= 2 && arg[0] == QLatin1Char('-') &&
                   (arg[1] == QLatin1Char('e') || arg[1] == QLatin1Char('E'))) {
            // Just the second character is tested, so "-e" and "-Export" both set the flag.
            info.m_bEmbedding = true; // started by the desktop to serve a request: open nothing
        } else if (bOptions && arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            info.m_nAction = CCommandLineInfo::Error;
            info.m_strError = QStringLiteral("unknown option '%1'").arg(arg);
            return info;
        } else if (!arg.isEmpty()) {
            // A lone "-" arrives here as a path, as does "-e" after "--"; empty arguments are
            // dropped.
            info.m_paths.append(arg);
        }
    }
    // Done after the loop, so the flag discards paths given before it as well as after it.
    if (info.m_bEmbedding)
        info.m_paths.clear();
    return info;
}

QString CommandLineUsage(const QString& program)
{
    return QStringLiteral(
               "Usage: %1 [FILE...]\n"
               "Measures the fractal dimension of particle outlines in bitmap images.\n"
               "\n"
               "Opens each FILE: *.bmp as an image document, *.gra as a graph document.\n"
               "\n"
               "  -e, -E       started by the desktop: open no document\n"
               "  -h, --help   show this help and exit\n"
               "  --version    show the version and exit\n"
               "  --           treat every further argument as a file\n")
        .arg(program);
}

QString VersionText()
{
    return QStringLiteral("zandry 1.0.001");
}
