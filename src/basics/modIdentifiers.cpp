#include "basics/modIdentifiers.h"

#include "basics/clsString.h"

namespace {
QString withoutQuotes(const QString& text) {
    QString result = text;
    result.remove(QLatin1Char('"'));
    return result;
}

QString withoutQuotesAndBrackets(const QString& text) {
    QString result = withoutQuotes(text);
    result.remove(QLatin1Char('['));
    result.remove(QLatin1Char(']'));
    return result;
}
}  // namespace

QString F_AddBracket(const QString& strName) {
    return QLatin1Char('[') + withoutQuotesAndBrackets(strName) + QLatin1Char(']');
}

QString F_AddOwnerBracket(const QString& strName) {
    const QString rest = withoutQuotesAndBrackets(strName);
    if (!rest.contains(QLatin1Char('.'))) return QLatin1Char('[') + rest + QLatin1Char(']');
    QString owner;
    QString name;
    S_SplitOwnerName(rest, owner, name);
    return QStringLiteral("[") + owner + QStringLiteral("].[") + name + QStringLiteral("]");
}

void S_SplitOwnerName(const QString& strName, QString& strOwner, QString& strObject) {
    const QString rest = withoutQuotes(strName);
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        strOwner.clear();
        strObject = strName;
        return;
    }
    strOwner = rest.left(dot);
    strObject = rest.mid(dot + 1);
}

QString F_AddBracketList(const QString& strList) {
    QString inner = strList;
    inner.replace(QStringLiteral(", "), QStringLiteral("], ["));
    return QLatin1Char('[') + inner + QLatin1Char(']');
}

QString F_GetObjectName(const QString& strName) {
    const qsizetype dot = strName.indexOf(QLatin1Char('.'));
    return dot < 0 ? strName : strName.mid(dot + 1);
}

QString F_NormalizeMark(const QString& strText, int intMode) {
    const QString text = trimSpaces(strText);
    if (intMode == 0) {
        return (text == QStringLiteral("NOT NULL") || text == QStringLiteral("×")) ? QStringLiteral("×") : QString();
    }
    if (intMode == 1) {
        return (text == QStringLiteral("UNIQUE") || text == QStringLiteral("○")) ? QStringLiteral("○") : QString();
    }
    return QString();
}
