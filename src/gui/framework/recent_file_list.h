// The recent-file list: most recent first, at most a fixed number of
// entries, kept in the profile under a section with entries "File1"... .
#pragma once

#include <QString>
#include <QStringList>

class QSettings;

class CRecentFileList {
public:
    CRecentFileList(const QString& section, const QString& entryFormat, int nSize);

    const QStringList& Paths() const { return m_paths; }
    // Moves the path to the front, dropping the oldest beyond the size.
    void Add(const QString& path);
    void Remove(int nIndex);
    void ReadList(QSettings& settings);
    void WriteList(QSettings& settings) const;
    // "&1 /path/to/file" for the File menu, shortened in the middle.
    QString GetDisplayName(int nIndex) const;

private:
    QString m_strSection;
    QString m_strEntryFormat; // "File%1"
    int m_nSize;
    QStringList m_paths;
};
