#pragma once
// Object names travel as values, owner and name apart, from the catalogue to
// every statement, message and file name; "owner.name" is only ever shown,
// never taken apart again (a name may hold dots, brackets and quotes). Every
// statement writes identifiers through F_AddBracket and F_AddOwnerBracket and
// text literals through F_QuoteText: nowhere else does SQL get a bracket or
// an apostrophe around a value.
#include <QMetaType>
#include <QString>
#include <QStringList>

struct ObjectName {
    QString owner;  // "" when the object belongs to the login's default owner
    QString name;

    // owner.name as lists and messages show it; the name alone without owner.
    QString F_Display() const;
    bool isEmpty() const { return owner.isEmpty() && name.isEmpty(); }
    bool operator==(const ObjectName&) const = default;
};
Q_DECLARE_METATYPE(ObjectName)
using ObjectNames = QList<ObjectName>;

// [name] with every "]" doubled, so the server reads back exactly strName.
QString F_AddBracket(const QString& strName);
// [owner].[name]; [name] alone when the owner is "".
QString F_AddOwnerBracket(const ObjectName& object);
// [A], [B], [C]: every column through F_AddBracket.
QString F_AddBracketList(const QStringList& columns);

enum class TextLiteral { Ansi, Unicode };
// 'text' (or N'text') with every apostrophe doubled.
QString F_QuoteText(const QString& strText, TextLiteral kind = TextLiteral::Ansi);

// A text put inside /* */: "/*" and "*/" are broken up by a space, so that a
// name can neither end the comment nor open a nested one.
QString F_CommentText(const QString& strText);

// A name the user typed, as SQL Server reads a two-part name: "owner.name",
// "[own.er].[na]]me]" or a bare name. Brackets and double quotes delimit a
// part (a doubled closer stands for itself); the first dot outside them
// separates owner from name. Only for typed input, never for a shown text.
ObjectName F_ParseTypedName(const QString& strTyped);

// Mode 0: "×" for "NOT NULL" or "×"; mode 1: "○" for "UNIQUE" or "○"; else "".
QString F_NormalizeMark(const QString& strText, int intMode);
