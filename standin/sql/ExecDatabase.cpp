// CREATE, DROP and ALTER DATABASE. The catalogue keeps the databases and
// refuses what SQL Server refuses; here only what a session adds to that.
#include "catalog/TsqlCollation.h"
#include "sql/Errors.h"
#include "sql/Executor.h"

namespace standin::sql {

void Executor::requireNoTransaction(const std::string& statement) {
    if (st_.tranCount > 0) raise(226, 16, 6, statement + " statement not allowed within multi-statement transaction.");
}

void Executor::createDatabase(const Statement& s) {
    requireNoTransaction("CREATE DATABASE");
    st_.server->createDatabase(s.databases.front());
    done(false, 0);
}

void Executor::dropDatabase(const Statement& s) {
    requireNoTransaction("DROP DATABASE");
    for (const std::string& name : s.databases) st_.server->dropDatabase(name);
    done(false, 0);
}

// Recovery models change nothing here: the stand-in keeps no log to recover from.
void Executor::alterDatabase(const Statement& s) {
    requireNoTransaction("ALTER DATABASE");
    const std::string& name = s.databases.front();
    const Message failed = makeMessage(5069, 16, 1, "ALTER DATABASE statement failed.");
    Database* d = st_.server->database(name);
    if (!d)
        throw SqlError(makeMessage(5011, 14, 5,
                                   "User does not have permission to alter database '" + name +
                                       "', the database does not exist, or the database is not in a state that "
                                       "allows access checks."),
                       {failed});
    if (equalTsql(d->name(), "tempdb"))
        throw SqlError(makeMessage(5058, 16, 1, "Option 'RECOVERY' cannot be set in database 'tempdb'."), {failed});
    done(false, 0);
}

}  // namespace standin::sql
