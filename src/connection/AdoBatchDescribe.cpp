/*
 * Runs a batch on a link of its own and describes the columns of each result that has any.
 * F_StartQuery gives the first result's column count. The loop then steps with SQLMoreResults past
 * results of zero columns and stops at SQL_NO_DATA; any driver failure goes through link->fail.
 */
#include "connection/AdoBatchDescribe.h"

#include "connection/AdoQueryStart.h"
#include "connection/OdbcDiag.h"
#include "connection/OdbcLink.h"

std::vector<std::vector<AdoFieldInfo>> F_DescribeBatchResults(const QString& sql, const QString& connectString) {
    const std::shared_ptr<OdbcLink> link = OdbcLink::open(connectString);
    const OdbcHandle statement = link->newStatement();
    std::vector<std::vector<AdoFieldInfo>> results;
    int columns = F_StartQuery(*link, statement, sql);
    while (columns > 0) {
        results.push_back(F_DescribeColumns(*link, statement, columns));
        // The next result: SQLMoreResults drops the rows of this one unread.
        columns = 0;
        for (;;) {
            const SQLRETURN rc = SQLMoreResults(statement.get());
            if (rc == SQL_NO_DATA) break;
            if (!SQL_SUCCEEDED(rc)) link->fail(statement);
            SQLSMALLINT count = 0;
            if (!SQL_SUCCEEDED(SQLNumResultCols(statement.get(), &count))) link->fail(statement);
            if (count > 0) {
                columns = count;
                break;
            }
        }
    }
    return results;
}
