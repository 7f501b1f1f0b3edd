// The command line: paths to open, the embedding flag, --help, --version.
// On Linux absolute paths begin with '/', so only "-e"/"-E" (and words
// beginning with them) is the embedding flag; every other argument not
// starting with '-' is a path, and "--" ends the options.
#pragma once

#include <QString>
#include <QStringList>

struct CCommandLineInfo {
    enum Action { Run, ShowHelp, ShowVersion, Error };
    Action m_nAction = Run;
    bool m_bEmbedding = false;
    QStringList m_paths;
    QString m_strError; // for Error: what was wrong
};

// Arguments without the program name.
CCommandLineInfo ParseCommandLine(const QStringList& args);

QString CommandLineUsage(const QString& program);
QString VersionText();
