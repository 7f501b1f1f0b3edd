#include "gui/framework/refusal_text.h"

#include <QFileInfo>
#include <QRegularExpression>

QString RefusalText(const QString& message, const QString& path, const std::string& why)
{
    const QString name = path.isEmpty() ? QString() : QFileInfo(path).fileName();
    QString reason = QString::fromStdString(why).trimmed();
    // The readers' texts serve the command line too; here "DIB" is a word
    // nobody measuring particles needs to know.
    reason.replace(QRegularExpression(QStringLiteral("\\bDIB\\b")), QStringLiteral("image"));
    while (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    QString detail = name;
    if (!reason.isEmpty())
        detail = name.isEmpty() ? reason : name + QStringLiteral(": ") + reason;
    if (detail.isEmpty())
        return message;
    if (!reason.isEmpty())
        detail += QLatin1Char('.');
    return message + QStringLiteral("\n\n") + detail;
}
