/*
 * Builds the access layer's exception, keeping number and description beside std::runtime_error's
 * message.
 */
#include "connection/AdoError.h"

AdoError::AdoError(long number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}

QString AdoError::text() const { return QString::number(m_number) + QStringLiteral("\r\n") + m_description; }
