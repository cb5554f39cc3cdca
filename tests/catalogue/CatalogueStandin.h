#pragma once
// A stand-in server with a small schema of every listed kind, opened as the
// session (gcnDB, gstrConnect), plus a widget application for the lists.
#include "support/StandinSession.h"

#include <QStringList>

// Owners: dbo and kanri (a second database user). A name over 30 characters
// comes back whole.
inline const QStringList kFixtureSchema{
    "EXEC sp_addlogin 'kanri', 'Kanri-pw1'",
    "EXEC sp_grantdbaccess 'kanri'",
    "CREATE TABLE dbo.顧客 (コード char(6) NOT NULL CONSTRAINT PK_顧客 PRIMARY KEY,"
    " 名前 varchar(40) NOT NULL CONSTRAINT UQ_顧客_名前 UNIQUE,"
    " ランク int NULL CONSTRAINT CK_顧客_ランク CHECK (ランク >= 0))",
    "CREATE TABLE dbo.受注 (番号 int NOT NULL CONSTRAINT PK_受注 PRIMARY KEY,"
    " コード char(6) NULL CONSTRAINT FK_受注_顧客 REFERENCES dbo.顧客 (コード), 金額 money NULL)",
    "CREATE INDEX IX_受注_コード ON dbo.受注 (コード)",
    "CREATE TABLE dbo.abcdefghijklmnopqrstuvwxyz0123456789 (id int NOT NULL)",
    "CREATE VIEW dbo.V_受注 AS SELECT 番号, 金額 FROM dbo.受注",
    "CREATE PROCEDURE dbo.P_受注件数 AS SELECT COUNT(*) FROM dbo.受注",
    "CREATE FUNCTION dbo.F_税込 (@v money) RETURNS money AS BEGIN RETURN @v * 1.1 END",
    "CREATE TRIGGER dbo.TR_受注 ON dbo.受注 FOR INSERT AS SELECT 1",
    "CREATE TABLE kanri.メモ (id int NOT NULL CONSTRAINT PK_メモ PRIMARY KEY, 本文 varchar(200) NULL)",
    "CREATE VIEW kanri.V_メモ AS SELECT id FROM kanri.メモ",
    "CREATE PROCEDURE kanri.P_メモ AS SELECT 1",
};

// One server for the whole suite; every test gets the session globals again.
class CatalogueStandin : public StandinSessionFixture {
protected:
    static void SetUpTestSuite() { startWith(kFixtureSchema); }
};
