/*
 * Each accessor looks its column up through the owning record set by index on every call, so a
 * field shows the owner's current row and descriptions; SetValue writes back through the owner.
 */
#include "connection/AdoField.h"

#include "connection/AdoRecordset.h"

const AdoFieldInfo& AdoField::info() const { return m_owner->FieldInfo(m_index); }

QString AdoField::Name() const { return info().name; }
int AdoField::Type() const { return info().type.type; }
qint64 AdoField::DefinedSize() const { return info().type.definedSize; }
int AdoField::Precision() const { return info().type.precision; }
int AdoField::NumericScale() const { return info().type.numericScale; }
long AdoField::Attributes() const { return info().attributes; }
QVariant AdoField::Value() const { return m_owner->Value(m_index); }
void AdoField::SetValue(const QVariant& value) { m_owner->SetValue(m_index, value); }
