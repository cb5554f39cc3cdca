/*
 * Writes and removes rows in SQL Server-style system tables held in SQLite: sysobjects,
 * syscolumns, sysindexes with sysindexkeys, syscomments, sysconstraints and sysusers, plus
 * standin_desc and standin_identity. Each insert binds the values the catalogue tracks and fills
 * the remaining columns with constants in the SQL text. Small helpers derive the stored codes:
 * two-character type codes, the PK/UQ-to-K object type, the sysstat value and the old-style type
 * code. Module text is split into chunks of at most 4000 UTF-16 units, and each chunk is stored
 * both as UTF-16LE bytes and as UTF-8 text.
 */
#include "catalog/CatalogRows.h"

#include "catalog/SqliteHandle.h"
#include "catalog/SystemTypes.h"

#include <chrono>
#include <ctime>

namespace standin {

// PK and UQ both become K; any other code passes through, so "FN" stays "FN".
std::string objectTypeOf(const std::string& xtype) {
    if (xtype == "PK" || xtype == "UQ") return "K";
    return xtype;
}

// Pads a one-character code with a space, so "U" becomes "U "; longer codes are unchanged, and an
// empty code becomes a single space.
std::string padChar2(const std::string& code) { return code.size() >= 2 ? code : code + " "; }

// Local time as year-month-day hour:minute:second.millisecond, zero-padded; the milliseconds come
// from the epoch count modulo 1000, since time_t holds whole seconds.
std::string nowDatetime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

namespace {
// Kinds not listed, such as FN, PK or UQ, get 0.
int sysstatOf(const std::string& xtype) {
    if (xtype == "S") return 1;
    if (xtype == "V") return 2;
    if (xtype == "U") return 3;
    if (xtype == "P") return 4;
    if (xtype == "D") return 6;
    if (xtype == "TR") return 8;
    return 0;
}

// Old-style type codes of syscolumns.type; nullable fixed types use the "n" variants.
int oldTypeCode(const ColumnDef& c) {
    const TypeTraits& traits = traitsOf(c.type.type);
    return c.nullable ? traits.oldTypeNullable : traits.oldType;
}
}  // namespace

// crdate also fills refdate, and userstat is 1 only for user tables; xtype and type are padded to
// two characters, with type taken from objectTypeOf.
void insertSysobject(sqlite3* db, const ObjectRow& row) {
    SqliteStatement st(
        db,
        "INSERT INTO sysobjects (name, id, xtype, uid, info, status, base_schema_ver, replinfo, parent_obj,"
        " crdate, ftcatid, schema_ver, stats_schema_ver, type, userstat, sysstat, indexdel, refdate,"
        " version, deltrig, instrig, updtrig, seltrig, category, cache)"
        " VALUES (?,?,?,?,0,?,0,0,?,?,0,0,0,?,?,?,0,?,0,0,0,0,0,0,0)");
    st.bind(1, row.name).bind(2, int64_t(row.id)).bind(3, padChar2(row.xtype)).bind(4, int64_t(row.uid));
    st.bind(5, int64_t(row.status)).bind(6, int64_t(row.parentObj)).bind(7, row.crdate);
    st.bind(8, padChar2(objectTypeOf(row.xtype)));
    st.bind(9, int64_t(row.xtype == "U" ? 1 : 0)).bind(10, int64_t(sysstatOf(row.xtype))).bind(11, row.crdate);
    st.run();
}

// colid is also written as colorder, and colstat is 1 for an identity column. Character types get
// collationid 53264 and a collation name; other types get NULL for both.
void insertSyscolumn(sqlite3* db, int32_t tableId, int16_t colid, const ColumnDef& col, int32_t cdefault,
                     int32_t domain) {
    SqliteStatement st(db,
                       "INSERT INTO syscolumns (name, id, xtype, typestat, xusertype, length, xprec, xscale, colid,"
                       " xoffset, bitpos, reserved, colstat, cdefault, domain, number, colorder, autoval, offset,"
                       " collationid, language, status, type, usertype, printfmt, prec, scale, iscomputed,"
                       " isoutparam, isnullable, collation, tdscollation)"
                       " VALUES (?,?,?,0,?,?,?,?,?,0,0,0,?,?,?,0,?,NULL,0,?,0,?,?,0,NULL,?,?,0,0,?,?,NULL)");
    const auto& t = col.type;
    const bool chars = isStringType(t.type);
    const int32_t length = storageLength(t);
    st.bind(1, col.name).bind(2, int64_t(tableId)).bind(3, int64_t(typeXtype(t.type)));
    st.bind(4, int64_t(typeXtype(t.type))).bind(5, int64_t(length));
    st.bind(6, int64_t(columnXprec(t))).bind(7, int64_t(columnXscale(t))).bind(8, int64_t(colid));
    st.bind(9, int64_t(col.identity ? 1 : 0)).bind(10, int64_t(cdefault)).bind(11, int64_t(domain));
    st.bind(12, int64_t(colid));
    if (chars)
        st.bind(13, int64_t(53264));
    else
        st.bindNull(13);
    // Example: a nullable non-identity column gets status 0x08, and an identity NOT NULL column
    // gets 0x80.
    st.bind(14, int64_t((col.nullable ? 0x08 : 0) | (col.identity ? 0x80 : 0)));
    st.bind(15, int64_t(oldTypeCode(col)));
    // prec: characters for character types (-1 for text), precision for numbers
    const TypeTraits& traits = traitsOf(t.type);
    // A type declared by length takes t.length without reaching the lob test; only the other
    // large-object types give -1.
    const int64_t prec = traits.declared == Declared::Length ? t.length : traits.lob ? -1 : columnXprec(t);
    st.bind(16, prec);
    // scale: NULL but for numbers and dates
    const Family family = traits.family;
    // Int, exact numeric, money and date-time families get xscale; all others store NULL.
    const bool scaled =
        family == Family::Int || family == Family::Exact || family == Family::Money || family == Family::DateTime;
    if (scaled)
        st.bind(17, int64_t(columnXscale(t)));
    else
        st.bindNull(17);
    st.bind(18, int64_t(col.nullable ? 1 : 0));
    if (chars)
        st.bind(19, t.collation.empty() ? std::string("Japanese_CI_AS") : t.collation);
    else
        st.bindNull(19);
    st.run();
}

// keycnt is the number of keys. sysindexkeys gets one row per key, with keyno counting from 1 in
// key order, and each descending key also gets a standin_desc row.
void insertIndexRow(sqlite3* db, const IndexRow& row) {
    SqliteStatement st(
        db,
        "INSERT INTO sysindexes (id, status, first, indid, root, minlen, keycnt, groupid, dpages, reserved,"
        " used, rowcnt, rowmodctr, reserved3, reserved4, xmaxlen, maxirow, OrigFillFactor, StatVersion,"
        " reserved2, FirstIAM, impid, lockflags, pgmodctr, keys, name, statblob, maxlen, rows)"
        " VALUES (?,?,NULL,?,NULL,0,?,1,0,0,0,0,0,0,0,0,0,0,0,0,NULL,0,0,0,NULL,?,NULL,8000,0)");
    st.bind(1, int64_t(row.tableId)).bind(2, int64_t(row.status)).bind(3, int64_t(row.indid));
    st.bind(4, int64_t(row.keys.size())).bind(5, row.name);
    st.run();
    SqliteStatement key(db, "INSERT INTO sysindexkeys (id, indid, colid, keyno) VALUES (?,?,?,?)");
    int16_t keyno = 0;
    for (const auto& [colid, desc] : row.keys) {
        key.bind(1, int64_t(row.tableId)).bind(2, int64_t(row.indid)).bind(3, int64_t(colid));
        key.bind(4, int64_t(++keyno));
        key.run();
        // Reset so the statement can be bound again for the next key.
        key.reset();
        if (desc) {
            SqliteStatement d(db, "INSERT INTO standin_desc (id, indid, colid) VALUES (?,?,?)");
            d.bind(1, int64_t(row.tableId)).bind(2, int64_t(row.indid)).bind(3, int64_t(colid)).run();
        }
    }
}

// Splits UTF-8 text into chunks without cutting a character, counting UTF-16 code units by the
// lead byte: a four-byte sequence counts 2, every shorter one 1. A chunk is closed when the next
// character would push it past unitsPerChunk. Example with a limit of 4000: 3999 units followed by
// a four-byte character close the chunk at 3999, and the next chunk starts with that character.
std::vector<std::string> splitChunks(const std::string& utf8, size_t unitsPerChunk) {
    std::vector<std::string> chunks;
    std::string cur;
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        const size_t u = len == 4 ? 2 : 1;  // UTF-16 code units
        if (units + u > unitsPerChunk) {
            chunks.push_back(cur);
            cur.clear();
            units = 0;
        }
        cur.append(utf8, i, len);
        units += u;
        i += len;
    }
    // An empty input still yields one empty chunk, so insertComments writes one row for empty
    // text.
    if (!cur.empty() || chunks.empty()) chunks.push_back(cur);
    return chunks;
}

namespace {
// Decodes UTF-8 from the lead byte's payload bits plus six bits per following byte, then writes
// UTF-16 little-endian; code points from 0x10000 become surrogate pairs. Example: U+1F600 minus
// 0x10000 is 0xF600, giving 0xD83D and 0xDE00, written as bytes 3D D8 00 DE.
std::vector<uint8_t> utf16le(const std::string& s) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if (c < 0xE0) {
            cp = c & 0x1F;
            len = 2;
        } else if (c < 0xF0) {
            cp = c & 0x0F;
            len = 3;
        } else {
            cp = c & 0x07;
            len = 4;
        }
        // A sequence cut short by the end of the string is decoded from the bytes present.
        for (size_t k = 1; k < len && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += len;
        auto put = [&](uint32_t u) {
            out.push_back(uint8_t(u & 0xFF));
            out.push_back(uint8_t(u >> 8));
        };
        if (cp >= 0x10000) {
            cp -= 0x10000;
            put(0xD800 + (cp >> 10));
            put(0xDC00 + (cp & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}
}  // namespace

// One syscomments row per chunk, with colid counting from 1; ctext holds the UTF-16LE bytes and
// text holds the same chunk as UTF-8.
void insertComments(sqlite3* db, int32_t id, const std::string& text) {
    SqliteStatement st(db,
                       "INSERT INTO syscomments (id, number, colid, status, ctext, texttype, language, encrypted,"
                       " compressed, text) VALUES (?,0,?,0,?,2,0,0,0,?)");
    int16_t colid = 0;
    for (const auto& chunk : splitChunks(text, 4000)) {
        st.bind(1, int64_t(id)).bind(2, int64_t(++colid)).bindBlob(3, utf16le(chunk)).bind(4, chunk);
        st.run();
        st.reset();
    }
}

// actions is fixed at 4096, and spare1 and error at 0; the caller supplies status and the column
// id.
void insertConstraintRow(sqlite3* db, int32_t constid, int32_t tableId, int16_t colid, int32_t status) {
    SqliteStatement st(db,
                       "INSERT INTO sysconstraints (constid, id, colid, spare1, status, actions, error)"
                       " VALUES (?,?,?,0,?,4096,0)");
    st.bind(1, int64_t(constid)).bind(2, int64_t(tableId)).bind(3, int64_t(colid)).bind(4, int64_t(status)).run();
}

// A database user mapped to a login: status 2, with the database access, login and SQL-user flags
// set and both dates set to crdate.
void insertUser(sqlite3* db, int16_t uid, const std::string& name, const std::vector<uint8_t>& sid,
                const std::string& crdate) {
    SqliteStatement st(
        db,
        "INSERT INTO sysusers (uid, status, name, sid, roles, createdate, updatedate, altuid, password, gid,"
        " environ, hasdbaccess, islogin, isntname, isntgroup, isntuser, issqluser, isaliased, issqlrole,"
        " isapprole) VALUES (?,2,?,?,NULL,?,?,NULL,NULL,0,NULL,1,1,0,0,0,1,0,0,0)");
    st.bind(1, int64_t(uid)).bind(2, name).bindBlob(3, sid).bind(4, crdate).bind(5, crdate).run();
}

// Inserts the fixed users and roles every database starts with; an empty sid is stored as NULL.
void insertShippedUsers(sqlite3* db, const std::string& crdate) {
    struct U {
        int uid;
        int status;
        const char* name;
        int hasdbaccess, islogin, issqluser, issqlrole;
        std::vector<uint8_t> sid;
    };
    const U users[] = {
        {0, 0, "public", 0, 0, 0, 1, {}},
        {1, 2, "dbo", 1, 1, 1, 0, {0x01}},
        {2, 0, "guest", 0, 1, 1, 0, {0x00}},
        {3, 0, "INFORMATION_SCHEMA", 0, 1, 1, 0, {}},
        {4, 0, "sys", 0, 1, 1, 0, {}},
        {16384, 0, "db_owner", 0, 0, 0, 1, {1, 5, 0, 0, 0, 0, 0, 5, 0, 0x40, 0, 0}},
        {16385, 0, "db_accessadmin", 0, 0, 0, 1, {1, 5, 0, 0, 0, 0, 0, 5, 1, 0x40, 0, 0}},
        {16386, 0, "db_securityadmin", 0, 0, 0, 1, {1, 5, 0, 0, 0, 0, 0, 5, 2, 0x40, 0, 0}},
        {16387, 0, "db_ddladmin", 0, 0, 0, 1, {1, 5, 0, 0, 0, 0, 0, 5, 3, 0x40, 0, 0}},
        {16389, 0, "db_backupoperator", 0, 0, 0, 1, {1, 5, 0, 0, 0, 0, 0, 5, 5, 0x40, 0, 0}},
        {16390, 0, "db_datareader", 0, 0, 0, 1, {1, 5, 0, 0, 0, 0, 0, 5, 6, 0x40, 0, 0}},
        {16391, 0, "db_datawriter", 0, 0, 0, 1, {1, 5, 0, 0, 0, 0, 0, 5, 7, 0x40, 0, 0}},
        {16392, 0, "db_denydatareader", 0, 0, 0, 1, {1, 5, 0, 0, 0, 0, 0, 5, 8, 0x40, 0, 0}},
        {16393, 0, "db_denydatawriter", 0, 0, 0, 1, {1, 5, 0, 0, 0, 0, 0, 5, 9, 0x40, 0, 0}},
    };
    SqliteStatement st(
        db,
        "INSERT INTO sysusers (uid, status, name, sid, roles, createdate, updatedate, altuid, password, gid,"
        " environ, hasdbaccess, islogin, isntname, isntgroup, isntuser, issqluser, isaliased, issqlrole,"
        " isapprole) VALUES (?,?,?,?,NULL,?,?,?,NULL,?,NULL,?,?,0,0,0,?,0,?,0)");
    for (const auto& u : users) {
        st.bind(1, int64_t(u.uid)).bind(2, int64_t(u.status)).bind(3, u.name);
        if (u.sid.empty())
            st.bindNull(4);
        else
            st.bindBlob(4, u.sid);
        st.bind(5, crdate).bind(6, crdate);
        // altuid is 1 for roles and NULL for users.
        if (u.issqlrole)
            st.bind(7, int64_t(1));
        else
            st.bindNull(7);
        // gid is the uid itself from 16384 up and 0 below, so db_owner gets 16384 and dbo gets 0.
        st.bind(8, int64_t(u.uid >= 16384 ? u.uid : 0));
        st.bind(9, int64_t(u.hasdbaccess)).bind(10, int64_t(u.islogin)).bind(11, int64_t(u.issqluser));
        st.bind(12, int64_t(u.issqlrole));
        st.run();
        st.reset();
    }
}

// sysconstraints rows are matched by constid or by table id, so deleting a table removes its
// constraint rows and deleting a constraint removes its own. sysforeignkeys and sysreferences are
// matched by constid only.
void deleteObjectRows(sqlite3* db, int32_t id) {
    const int64_t v = id;
    SqliteStatement(db, "DELETE FROM sysobjects WHERE id = ?").bind(1, v).run();
    SqliteStatement(db, "DELETE FROM syscolumns WHERE id = ?").bind(1, v).run();
    SqliteStatement(db, "DELETE FROM syscomments WHERE id = ?").bind(1, v).run();
    SqliteStatement(db, "DELETE FROM sysindexes WHERE id = ?").bind(1, v).run();
    SqliteStatement(db, "DELETE FROM sysindexkeys WHERE id = ?").bind(1, v).run();
    SqliteStatement(db, "DELETE FROM standin_desc WHERE id = ?").bind(1, v).run();
    SqliteStatement(db, "DELETE FROM sysconstraints WHERE constid = ? OR id = ?").bind(1, v).bind(2, v).run();
    SqliteStatement(db, "DELETE FROM sysforeignkeys WHERE constid = ?").bind(1, v).run();
    SqliteStatement(db, "DELETE FROM sysreferences WHERE constid = ?").bind(1, v).run();
    SqliteStatement(db, "DELETE FROM standin_identity WHERE id = ?").bind(1, v).run();
}

}  // namespace standin
