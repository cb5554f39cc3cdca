#pragma once
// The demo database "demo": a Japanese sales schema (社員, 顧客, 商品, 受注,
// 受注明細 with 100,000 rows, 型見本 with every type) owned by dbo, and a
// second owner "sales" with objects of its own.
#include "catalog/Catalog.h"

#include <functional>
#include <string_view>

namespace standin {

// Runs one T-SQL batch in the database "demo" as dbo, throwing SqlError when
// it fails.
using SeedSqlRunner = std::function<void(std::string_view sql)>;

// Creates and fills "demo" when it does not exist yet; does nothing otherwise.
// Tables and rows go straight into the catalogue and storage. The view,
// procedures, function and trigger are created through runSql when one is
// given (the engine's real path), else straight in the catalogue.
void seedDemoDatabase(Server& server, const SeedSqlRunner& runSql = {});

}  // namespace standin
