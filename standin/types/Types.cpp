/*
 * Reads catalogue facts from the trait rows. Storage length tries a fixed size first, then
 * precision, then the declared length.
 */
#include "types/Types.h"

#include "types/TypeTraits.h"

namespace standin {

std::string typeName(SqlType type) { return traitsOf(type).name; }

uint8_t typeXtype(SqlType type) { return traitsOf(type).xtype; }

int32_t storageLength(const ColumnType& type) {
    const TypeTraits& traits = traitsOf(type.type);
    if (traits.length) return traits.length;
    // Only decimal and numeric reach here: decimal(10, 2) gives 9.
    if (traits.declared == Declared::PrecisionScale) return decimalBytes(type.precision);
    return traits.unicode ? type.length * 2 : type.length;
}

}  // namespace standin
