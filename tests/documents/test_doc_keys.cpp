// Key tests of the field checks and the smallest free document number.

#include "dao/dao.h"
#include "documents/doc_keys.h"
#include "tests/support/database_fixture.h"
#include "workspace/task_model.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

class KeyTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure()) return;
        data(QStringLiteral("Create Table Keys (K Char(50))"));
    }
    void TearDown() override {
        biz::CurrentTaskKind().clear();
        biz::CurrentTaskKey().clear();
        DatabaseTest::TearDown();
    }

    // Rows of the scratch table, in this order; nullopt stores Null.
    void keys(const std::vector<std::optional<QString>>& values) {
        dao::Transaction t(dataDb());
        auto rs = dataDb().OpenRecordset(QStringLiteral("Keys"), dao::dbOpenDynaset);
        for (const auto& v : values) {
            rs->AddNew();
            if (v) rs->SetValue(QStringLiteral("K"), *v);
            rs->Update();
        }
        rs->Close();
        t.commit();
    }
    qint64 smallest() { return biz::SmallestFreeNumber(QStringLiteral("Keys"), QStringLiteral("K")); }
};

QString key(qint64 n) { return QStringLiteral("JHD%1").arg(n, 8, 10, QLatin1Char('0')); }

}  // namespace

TEST_F(KeyTest, SmallestFreeNumberTakesTheFirstGap) {
    const std::optional<QString> null;
    struct Case {
        const char* what;
        std::vector<std::optional<QString>> rows;
        qint64 expected;
    } cases[] = {
        {"empty source", {}, 1},
        {"gap at 3", {key(1), key(2), key(4)}, 3},
        {"1 free", {key(2), key(3)}, 1},
        {"same key twice counts once", {key(1), key(1), key(2)}, 3},
        {"order does not matter", {key(4), key(2), key(1)}, 3},
        {"eight-digit keys", {key(99999999), key(1), key(12345678)}, 2},
        {"prefix takes no part", {QStringLiteral("BJD00000001"), QStringLiteral("ZSGC00000002")}, 3},
        {"letters keep no number busy", {QStringLiteral("ABCDEFGHIJK"), key(1)}, 2},
        {"a short key is read whole", {QStringLiteral("12"), key(1)}, 2},
        {"blanks are skipped", {QStringLiteral("JHD 0000 001")}, 2},
        {"a half goes to the even neighbour", {QStringLiteral("0000002.5"), QStringLiteral("1")}, 3},
        {"Null repeats the row before", {key(2), null, key(3)}, 1},
        {"Null first counts as 1", {null, key(2)}, 3},
    };
    for (const Case& c : cases) {
        data(QStringLiteral("Delete From Keys"));
        keys(c.rows);
        EXPECT_EQ(smallest(), c.expected) << c.what;
    }
}

TEST_F(KeyTest, NumbersOfDeletedDocumentsAreHandedOutAgain) {
    keys({key(1), key(2), key(3)});
    data(QStringLiteral("Delete From Keys Where K = 'JHD00000002'"));
    EXPECT_EQ(smallest(), 2);
}

TEST_F(KeyTest, SmallestFreeNumberSearchesBeyond32767Rows) {
    std::vector<std::optional<QString>> rows;
    for (qint64 n = 1; n <= 40000; ++n)
        if (n != 33000) rows.push_back(key(n));
    keys(rows);
    EXPECT_EQ(smallest(), 33000);
    keys({key(33000)});
    EXPECT_EQ(smallest(), 40001);
}

TEST_F(KeyTest, KeyTestsTellMissingFromKnown) {
    data(QStringLiteral("Insert Into Shang1Pin3 (T5,T10,T16) Values('A1','苹果','690123')"));
    data(QStringLiteral("Insert Into Shang1Pin3 (T5,T10,T16) Values('A2','O''Brien','0')"));
    data(QStringLiteral("Insert Into Go4Jin4Dan1Ju4 (T102) Values('JHD00000001')"));
    data(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4 (T111) Values('PFD00000001')"));
    data(QStringLiteral("Insert Into Biao4Jia4Dan1 (T90) Values('春季方案')"));
    data(QStringLiteral("Insert Into TouShuDan_All (T217) Values(' ')"));
    data(QStringLiteral("Insert Into TouShuDan_All (T217) Values('TSD00000001')"));
    biz::CurrentTaskKey() = QStringLiteral("LSD00000009");
    data(QStringLiteral("Create Table LSD00000009 (T5 Char(50), T16 Char(50))"));
    data(QStringLiteral("Insert Into LSD00000009 (T5,T16) Values('B1','777')"));

    using Test = bool (*)(const QString&);
    struct Case {
        const char* name;
        Test test;
        const char* argument;
        bool expected;
    } cases[] = {
        {"goods code known", biz::IsGoodsCodeMissing, "A1", false},
        {"goods code unknown", biz::IsGoodsCodeMissing, "A9", true},
        {"goods code blank", biz::IsGoodsCodeMissing, "   ", true},
        {"goods code untrimmed", biz::IsGoodsCodeMissing, " A1", true},
        {"goods name known", biz::IsGoodsNameMissing, "苹果", false},
        {"goods name with apostrophe", biz::IsGoodsNameMissing, "O'Brien", false},
        {"goods name unknown", biz::IsGoodsNameMissing, "梨", true},
        {"purchase voucher known", biz::IsPurchaseVoucherMissing, "JHD00000001", false},
        {"purchase voucher unknown", biz::IsPurchaseVoucherMissing, "JHD00000002", true},
        {"wholesale voucher known", biz::IsWholesaleVoucherMissing, "PFD00000001", false},
        {"wholesale voucher blank", biz::IsWholesaleVoucherMissing, "", true},
        {"wholesale voucher, second name", biz::IsWholesaleVoucherAbsent, "PFD00000001", false},
        {"quotation trimmed first", biz::IsQuotationMissing, "  春季方案 ", false},
        {"quotation unknown", biz::IsQuotationMissing, "秋季方案", true},
        {"barcode of a goods item", biz::IsBarcodeMissing, "690123", false},
        {"barcode on a line of the document", biz::IsBarcodeMissing, "777", false},
        {"barcode nowhere", biz::IsBarcodeMissing, "555", true},
        {"barcode 0 is always free", biz::IsBarcodeMissing, " 0 ", true},
        {"barcode blank", biz::IsBarcodeMissing, "  ", true},
        {"complaint known", biz::ComplaintExists, "TSD00000001", true},
        {"complaint unknown", biz::ComplaintExists, "TSD00000002", false},
        {"complaint with the blank number", biz::ComplaintExists, " ", true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.test(QString::fromUtf8(c.argument)), c.expected) << c.name;
}

TEST_F(KeyTest, BarcodeTestWithoutAWorkingTableIsTheCallersError) {
    biz::CurrentTaskKey() = QStringLiteral("LSD00000010");
    EXPECT_THROW(biz::IsBarcodeMissing(QStringLiteral("555")), dao::DaoError);
}
