/*
 * Keeps the most recently used paths in order, without duplicates, and carries them to and from a
 * settings section. Add is what enforces the order and the limit, while ReadList and WriteList map
 * list position i - 1 to the numbered entry i. GetDisplayName turns one stored path into menu text
 * and leaves the list as it is.
 */
#include "gui/framework/recent_file_list.h"

#include <QDir>
#include <QSettings>

CRecentFileList::CRecentFileList(const QString& section, const QString& entryFormat, int nSize)
    : m_strSection(section)
    , m_strEntryFormat(entryFormat)
    , m_nSize(nSize)
{
}

void CRecentFileList::Add(const QString& path)
{
    if (path.isEmpty() || m_nSize <= 0)
        return;
    // Removing the path first makes a repeated Add a move, so it never pushes out another entry.
    // The comparison is by exact string.
    m_paths.removeAll(path);
    m_paths.prepend(path);
    while (m_paths.size() > m_nSize)
        m_paths.removeLast();
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < m_paths.size())
        m_paths.removeAt(nIndex);
}

void CRecentFileList::ReadList(QSettings& settings)
{
    m_paths.clear();
    settings.beginGroup(m_strSection);
    for (int i = 1; i <= m_nSize; ++i) {
        const QString path = settings.value(m_strEntryFormat.arg(i)).toString();
        // Gaps and duplicates are skipped, so entries 1, 3 and 4 become positions 0, 1 and 2.
        if (!path.isEmpty() && !m_paths.contains(path))
            m_paths.append(path);
    }
    settings.endGroup();
}

void CRecentFileList::WriteList(QSettings& settings) const
{
    settings.beginGroup(m_strSection);
    for (int i = 1; i <= m_nSize; ++i) {
        if (i <= m_paths.size())
            settings.setValue(m_strEntryFormat.arg(i), m_paths.at(i - 1));
        else
            settings.remove(m_strEntryFormat.arg(i));
    }
    settings.endGroup();
}

QString CRecentFileList::GetDisplayName(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_paths.size())
        return QString();
    QString name = QDir::toNativeSeparators(m_paths.at(nIndex));
    const QString home = QDir::homePath();
    // The added slash keeps a sibling folder whose name merely begins like the home folder from
    // matching.
    if (!home.isEmpty() && home != QLatin1String("/") && name.startsWith(home + QLatin1Char('/')))
        name = QLatin1Char('~') + name.mid(home.size());
    // Long paths keep their start and their file name.
    constexpr int kMaxChars = 48;
    if (name.size() > kMaxChars) {
        const QString file = name.section(QLatin1Char('/'), -1);
        // The 4 is the length of ".../". A 20-character file name leaves 24 for the start, 48 in
        // total; a 45-character one still gets 8, so the result can exceed 48.
        const int keep = std::max(8, kMaxChars - int(file.size()) - 4);
        name = name.left(keep) + QStringLiteral(".../") + file;
    }
    // Doubled so that a menu shows the ampersand instead of taking it as a shortcut mark. It comes
    // after the shortening, which thus counts displayed characters.
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The number is filled in before the name, so a "%1" inside a path is not taken for a place
    // marker. From the tenth entry on there is no shortcut digit.
    return nIndex < 9 ? QStringLiteral("&%1 %2").arg(nIndex + 1).arg(name)
                      : QStringLiteral("%1 %2").arg(nIndex + 1).arg(name);
}
