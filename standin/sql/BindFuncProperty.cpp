// Catalogue properties of objects, columns and index keys, as SQL Server
// documents them from 2000 on: OBJECTPROPERTY, COLUMNPROPERTY and INDEXKEY_PROPERTY. A property this
// stand-in does not keep, or one that does not apply to the object, is NULL.
#include "sql/BindFunc.h"
#include "sql/Conversion.h"
#include "sql/Values.h"

namespace standin::sql {

namespace {

// The property name of the last argument, upper-cased; "" unless a constant.
std::string propertyName(const FunctionCall& c) {
    const BExpr p = c.arg(c.argc() - 1);
    return p.constant && !p.constant->isNull() ? upperAscii(valueText(*p.constant, p.type)) : std::string();
}

BExpr intResult(const std::string& sql) {
    BExpr r = nullableResult();
    r.type = {SqlType::Int};
    r.sql = sql;
    return r;
}

// The cascade flags of a foreign key sit in its sysobjects status (4096 delete, 8192 update).
BExpr objectProperty(const FunctionCall& c) {
    c.need(2, 2);
    const std::string property = propertyName(c);
    int bit = 0;
    if (property == "CNSTISDELETECASCADE") bit = 4096;
    if (property == "CNSTISUPDATECASCADE") bit = 8192;
    if (bit == 0) return c.constant(Value{}, ColumnType{SqlType::Int});
    const std::string flag = std::to_string(bit);
    return intResult("(SELECT CASE WHEN TRIM(standin_op.xtype) = 'F' THEN (standin_op.status & " + flag + ") <> 0 END" +
                     " FROM sysobjects standin_op WHERE standin_op.id = (" + c.arg(0).sql + "))");
}

// An identity column has bit 0x80 of its syscolumns status; a column that is not found is NULL.
BExpr columnProperty(const FunctionCall& c) {
    c.need(3, 3);
    const std::string property = propertyName(c);
    if (property != "ISIDENTITY") return c.constant(Value{}, ColumnType{SqlType::Int});
    return intResult("(SELECT (standin_cp.status & 128) <> 0 FROM syscolumns standin_cp WHERE standin_cp.id = (" +
                     c.arg(0).sql + ") AND standin_cp.name = (" + c.arg(1).sql + ") COLLATE NOCASE)");
}

// A descending key column is listed in standin_desc beside its sysindexkeys row.
BExpr indexKeyProperty(const FunctionCall& c) {
    c.need(4, 4);
    const std::string property = propertyName(c);
    std::string value;
    if (property == "ISDESCENDING")
        value =
            "EXISTS (SELECT 1 FROM standin_desc standin_ikd WHERE standin_ikd.id = standin_ikk.id"
            " AND standin_ikd.indid = standin_ikk.indid AND standin_ikd.colid = standin_ikk.colid)";
    if (property == "COLUMNID") value = "standin_ikk.colid";
    if (value.empty()) return c.constant(Value{}, ColumnType{SqlType::Int});
    return intResult("(SELECT " + value + " FROM sysindexkeys standin_ikk WHERE standin_ikk.id = (" + c.arg(0).sql +
                     ") AND standin_ikk.indid = (" + c.arg(1).sql + ") AND standin_ikk.keyno = (" + c.arg(2).sql +
                     "))");
}

}  // namespace

FunctionTable propertyFunctions() {
    return {
        {{"OBJECTPROPERTY"}, objectProperty},
        {{"INDEXKEY_PROPERTY"}, indexKeyProperty},
        {{"COLUMNPROPERTY"}, columnProperty},
    };
}

}  // namespace standin::sql
