#pragma once

// The business tables' field codes by what they hold. A code ("T5") is at once a column name of the
// business tables and the key of the field dictionary, which gives the caption users see. Code that
// reads, writes or lists a field by name says which field through these names, so a reader sees what
// is read and a mistyped name does not compile; SQL texts keep the codes as they are written. Each
// entry gives the caption where it is fixed and the meaning; "Also:" names the other meanings the same
// code has in other tables or columns of reports. The arrays have the type of the literal they stand
// for, so they go wherever the literal went (a const char* row, a QString argument, a concatenation
// with a QString).

namespace biz::field {

// 商品编号: Goods code, by which every line, unit row and stock row refers to the goods. Also: code of
// the goods item assembled or taken apart, in the Jia1Gong1 header; the text "损益单" in the
// settlement-journal row of a loss/gain document.
inline constexpr char goodsCode[] = "T5";
// 商品名称: Goods name. Also: name of the goods item assembled or taken apart, in the Jia1Gong1
// header; the text "损益单" in the settlement-journal row of a loss/gain document.
inline constexpr char goodsName[] = "T10";
// 应收金额: Amount receivable of a counter-retail voucher (header). Also: line amount = retail price x
// quantity x discount / 100 (counter-retail line).
inline constexpr char amountReceivable[] = "T14";
// 零售价: Retail price, per smallest unit in the goods master. Also: retail price of a line in the
// line's unit.
inline constexpr char retailPrice[] = "T15";
// Barcode; codes from the reader are looked up here.
inline constexpr char barcode[] = "T16";
// 计量单位: Unit of measure (name); in Shang1Pin3 the goods' smallest unit. Also: unit of the line.
inline constexpr char unit[] = "T17";
// 税率: Tax rate as a fraction, 0.17 = 17 %.
inline constexpr char taxRate[] = "T19";
// Staff number and log-on name, compared case-sensitively at log-in. Also: staff number in
// attendance and department-member tables; number of the logged-in user who made a stock transfer.
inline constexpr char staffNumber[] = "T20";
// 部门名称: Department (name).
inline constexpr char department[] = "T21";
// 货位: Storage place (name); its stock table Huo4Wei4_<Index> feeds the goods lists. Also: source
// storage place of a transfer.
inline constexpr char storagePlace[] = "T22";
// Upper stock limit.
inline constexpr char upperStockLimit[] = "T23";
// 交易商编号: Trader code.
inline constexpr char traderCode[] = "T24";
// Trader address; a special client report selects traders by place names in it. Also: complaint
// text shared by all records of a complaint.
inline constexpr char traderAddress[] = "T25";
// Further trader text edited by trader maintenance.
inline constexpr char traderText1[] = "T26";
// Text of up to 6 characters of the financial carry-over day table, which nothing reads or writes.
inline constexpr char carryOverText[] = "T27";
// Day of the month of the financial carry-over, default 15, at most 31.
inline constexpr char carryOverDay[] = "T30";
// 交易商名称: Trader name.
inline constexpr char traderName[] = "T31";
// Further trader text edited by trader maintenance.
inline constexpr char traderText3[] = "T32";
// Further trader text edited by trader maintenance. Also: complaint field shared by all records of
// a complaint.
inline constexpr char traderText2[] = "T33";
// Second bound of an ageing period, 1 to 31.
inline constexpr char ageingSecondBound[] = "T34";
// First bound of an ageing period, 1 to 31.
inline constexpr char ageingFirstBound[] = "T35";
// Name of an ageing period.
inline constexpr char ageingPeriodName[] = "T36";
// 职员名称: Staff name; the logged-in user's name. Also: staff member who made the document; cashier
// on a counter-retail voucher.
inline constexpr char staffName[] = "T37";
// Staff description; "管理系统的内置帐号 " marks the built-in administrator.
inline constexpr char staffDescription[] = "T40";
// Lower stock limit.
inline constexpr char lowerStockLimit[] = "T42";
// Counter-retail voucher number, "LSD" and eight digits. Also: number of the source document of
// any kind in the settlement journal; number of the posted document in the goods snapshot.
inline constexpr char documentNumber[] = "T47";
// 实收金额: Amount received of a counter-retail voucher.
inline constexpr char amountReceived[] = "T48";
// 开单日期: Document date. Also: date of a complaint, supervision or project record.
inline constexpr char documentDate[] = "T49";
// 开单时间: Document time (counter retail, wholesale).
inline constexpr char documentTime[] = "T50";
// 销售数量: Sales quantity in the line's unit. Also: quantity of the source line not yet returned or
// adjusted (wholesale return / price adjustment).
inline constexpr char salesQuantity[] = "T51";
// Discount percent, above 0 and at most 100; 100 = no discount.
inline constexpr char discountPercent[] = "T52";
// Sales-order unit price without tax, in the line's unit.
inline constexpr char orderUnitPrice[] = "T53";
// Cost price per base unit (average cost), the unit price of stock value. Also: cost amount in
// sales reports.
inline constexpr char costPrice[] = "T54";
// Stock quantity (Huo4Wei4_<Index>, Shang1Pin3). Also: book quantity at the place when the line
// was entered (stock-taking, loss/gain).
inline constexpr char stockQuantity[] = "T55";
// Stock amount = T55 x T54. Also: book amount (stock-taking).
inline constexpr char stockAmount[] = "T56";
// Number column of the goods that only the goods snapshot copies; no reader takes it.
inline constexpr char goodsSpareNumber[] = "T57";
// 含税进价: Purchase price with tax.
inline constexpr char purchasePriceWithTax[] = "T58";
// 进价: Purchase price without tax.
inline constexpr char purchasePrice[] = "T59";
// 含税售价: Sale price with tax.
inline constexpr char salePriceWithTax[] = "T60";
// 售价: Sale price without tax.
inline constexpr char salePrice[] = "T61";
// 促销员: Promoter, a staff name (counter retail, wholesale).
inline constexpr char promoter[] = "T69";
// 购进数量: Purchase quantity. Also: on a copied return/adjustment line: quantity still returnable.
inline constexpr char purchaseQuantity[] = "T70";
// 金额: Amount without tax (line). Also: total without tax (wholesale header); amount of a
// receivables/payables entry.
inline constexpr char amount[] = "T71";
// 税额: Tax amount.
inline constexpr char taxAmount[] = "T72";
// 价税合计: Amount with tax. Also: total with tax (wholesale header); sales-order line amount = T53 x
// T99 x (1 + T19).
inline constexpr char amountWithTax[] = "T73";
// 零售金额: Retail value of the line.
inline constexpr char retailAmount[] = "T74";
// 金额合计: Document total. Also: line amount of a price adjustment.
inline constexpr char documentTotal[] = "T75";
// 税额合计: Second document total: the sum of the lines' tax T72. Also: T73 - T71 of a 增值税 voucher in
// the wholesale voucher query.
inline constexpr char taxTotal[] = "T76";
// Payable flag of an account.
inline constexpr char accountPayable[] = "T85";
// Side of an account or journal row: the dictionary caption of T146 (debit) or T147 (credit).
// Also: direction of an account book as chosen in the book dialog.
inline constexpr char accountSide[] = "T86";
// Settleable flag of an account.
inline constexpr char accountSettleable[] = "T87";
// Quotation plan name.
inline constexpr char quotationPlanName[] = "T90";
// Quotation text of a quotation plan.
inline constexpr char quotationText[] = "T92";
// Number column of the goods.
inline constexpr char goodsNumber[] = "T94";
// Profit amount (goods field). Also: expected profit in sales reports.
inline constexpr char profitAmount[] = "T95";
// 备注: Remark. Also: note of an account book; "系统自动生成的帐簿" in a system-made book; stock-warning text
// in the stock warning query.
inline constexpr char remark[] = "T96";
// 计量规格: the goods' units and their sizes, listed as one text.
inline constexpr char unitSizes[] = "T97";
// Price addition (float value) of a unit, added to the base-unit price.
inline constexpr char unitPriceAddition[] = "T98";
// Number of smallest units in one unit (Ji4Liang2Gui1Ge2). Also: quantity in base units
// (settlement journal); quantity (quotation, sales order, component, transfer).
inline constexpr char quantity[] = "T99";
// Free text field of the goods.
inline constexpr char goodsText[] = "T100";
// 税票: Tax invoice kind.
inline constexpr char taxInvoiceKind[] = "T101";
// 购进单据编号: Purchase voucher number, "JHD" and eight digits. Also: number of the source purchase
// voucher on return and price-adjustment lines.
inline constexpr char purchaseVoucherNumber[] = "T102";
// Purchase return number, "JHT" and eight digits.
inline constexpr char purchaseReturnNumber[] = "T103";
// 退出数量: Quantity returned (purchase return line).
inline constexpr char purchaseReturnQuantity[] = "T104";
// 批发单据编号: Wholesale voucher number, "PFD" and eight digits. Also: number of the source wholesale
// voucher on return and price-adjustment lines.
inline constexpr char wholesaleVoucherNumber[] = "T111";
// Wholesale return number, "PFT" and eight digits.
inline constexpr char wholesaleReturnNumber[] = "T112";
// Purchase price-adjustment number, "GJTBJD" and eight digits.
inline constexpr char purchasePriceAdjustNumber[] = "T113";
// 退补差价: Price difference per unit without tax.
inline constexpr char priceDifference[] = "T114";
// 含税退补差价: Price difference per unit with tax.
inline constexpr char priceDifferenceWithTax[] = "T115";
// Wholesale price-adjustment number, "PFTBJD" and eight digits.
inline constexpr char wholesalePriceAdjustNumber[] = "T116";
// Settlement number, "JSD" and eight digits.
inline constexpr char settlementNumber[] = "T117";
// Amount due of a journal row, signed per kind.
inline constexpr char amountDue[] = "T118";
// Amount settled so far.
inline constexpr char amountSettled[] = "T119";
// Amount of the settlement being entered / paid by a settlement.
inline constexpr char settlementAmount[] = "T120";
// Settled flag of a journal row. Also: settled flag of a decoration project: " 1" marks a settled
// project.
inline constexpr char settled[] = "T121";
// Order of the settlement list (a settlement-bar row only; no table column).
inline constexpr char settlementListOrder[] = "T122";
// Document kind of a journal row: the task kind's name; loss/gain writes "损益".
inline constexpr char documentKind[] = "T123";
// 结算摘要: Settlement text (summary).
inline constexpr char settlementSummary[] = "T124";
// 支票号: Cheque number.
inline constexpr char chequeNumber[] = "T125";
// Settlement method: number (Index) of the account used.
inline constexpr char settlementAccountNumber[] = "T126";
// Settlement method: name of that account.
inline constexpr char settlementAccountName[] = "T127";
// Measure of the same-period comparison (query condition).
inline constexpr char comparisonMeasure[] = "T134";
// Period label of a result row.
inline constexpr char periodLabel[] = "T135";
// Description of a supervision finding.
inline constexpr char findingDescription[] = "T138";
// Goods-maintenance document number, "SPZ" and eight digits.
inline constexpr char goodsMaintenanceNumber[] = "T142";
// Quotation plan number, "BJD" and eight digits.
inline constexpr char quotationPlanNumber[] = "T143";
// Order number of an entry within its account book.
inline constexpr char bookEntryOrder[] = "T144";
// Date of an account-book entry or project entry.
inline constexpr char entryDate[] = "T145";
// Debit amount.
inline constexpr char debitAmount[] = "T146";
// Credit amount.
inline constexpr char creditAmount[] = "T147";
// Account-book name.
inline constexpr char bookName[] = "T148";
// Running balance after the entry.
inline constexpr char runningBalance[] = "T149";
// Account name (a Name of Zhang4Ben3).
inline constexpr char accountName[] = "T150";
// Handler (person in charge) of an account book.
inline constexpr char bookHandler[] = "T151";
// Second text of the handler line of an account book.
inline constexpr char bookHandlerSecond[] = "T152";
// Leader's instructions for an account book.
inline constexpr char leaderInstructions[] = "T153";
// Opening balance of an account book.
inline constexpr char openingBalance[] = "T154";
// Account number (an Index of Zhang4Ben3).
inline constexpr char accountNumber[] = "T155";
// Voucher (entry) number, unique within its book.
inline constexpr char entryVoucherNumber[] = "T156";
// Whether settled journal rows are shown (a settlement-bar row only; no table column).
inline constexpr char showSettled[] = "T157";
// Initial-stock document number, "SPCZ" and eight digits.
inline constexpr char openingStockNumber[] = "T158";
// Loss quantity.
inline constexpr char lossQuantity[] = "T159";
// Gain quantity.
inline constexpr char gainQuantity[] = "T160";
// Loss/gain line amount. Also: stock-taking and loss/gain amount in the business overview.
inline constexpr char lossGainAmount[] = "T161";
// Loss/gain document number, "SYD" and eight digits.
inline constexpr char lossGainNumber[] = "T162";
// Loss/gain document amount, the sum of the lines' T161.
inline constexpr char lossGainTotal[] = "T163";
// Stock-taking document number, "PDD" and eight digits.
inline constexpr char stocktakingNumber[] = "T164";
// Counted quantity.
inline constexpr char countedQuantity[] = "T165";
// Counted amount = T165 x T54.
inline constexpr char countedAmount[] = "T166";
// Quantity difference = T55 - T165.
inline constexpr char quantityDifference[] = "T169";
// Amount difference = T169 x T54.
inline constexpr char amountDifference[] = "T170";
// Assembly/disassembly document number, "JGD" and eight digits.
inline constexpr char assemblyNumber[] = "T180";
// Quantity of the main goods, stored as text.
inline constexpr char mainGoodsQuantity[] = "T183";
// Processing fee per unit of the main goods, stored as text.
inline constexpr char processingFee[] = "T184";
// Direction of assembly: assemble or take apart.
inline constexpr char assemblyDirection[] = "T185";
// Query task key, "CXD" and eight digits.
inline constexpr char queryTaskKey[] = "T186";
// Period start date (query condition; goods record). Also: start date of a decoration project.
inline constexpr char periodStart[] = "T187";
// Period end date (query condition; goods record). Also: end date (deadline) of a decoration
// project.
inline constexpr char periodEnd[] = "T188";
// Query name.
inline constexpr char queryName[] = "T189";
// Target book of a transfer (bar row of 帐簿维护 only).
inline constexpr char targetBook[] = "T191";
// Decoration-project number, "ZSGC" and eight digits.
inline constexpr char projectNumber[] = "T192";
// Decoration-project name.
inline constexpr char projectName[] = "T193";
// Text of a project entry.
inline constexpr char projectEntryText[] = "T194";
// Amount of a project entry, never 0.
inline constexpr char projectEntryAmount[] = "T195";
// Contract number (decoration project, supervision record, sales order).
inline constexpr char contractNumber[] = "T196";
// Project text, condition of the decoration-project query.
inline constexpr char customerName[] = "T197";
// Project text, condition of the decoration-project query.
inline constexpr char projectText1[] = "T198";
// Project text, condition of the decoration-project query.
inline constexpr char projectText2[] = "T199";
// Project text, condition of the decoration-project query.
inline constexpr char projectText3[] = "T200";
// Project amount.
inline constexpr char projectAmount1[] = "T201";
// Project amount.
inline constexpr char projectAmount2[] = "T202";
// Project amount.
inline constexpr char projectAmount3[] = "T203";
// Project amount.
inline constexpr char projectAmount4[] = "T204";
// Deadline condition of the decoration-project query.
inline constexpr char deadlineCondition[] = "T205";
// Settled condition of the decoration-project query.
inline constexpr char settledCondition[] = "T206";
// Returned quantity of a wholesale return line.
inline constexpr char wholesaleReturnQuantity[] = "T207";
// Quantity taken into stock (initial stock).
inline constexpr char openingStockQuantity[] = "T208";
// Attendance status mark of a clock record.
inline constexpr char attendanceStatus[] = "T209";
// Kind of clock record.
inline constexpr char clockKind[] = "T210";
// Date of an attendance or complaint record. Also: entry date of a receivables/payables line;
// sales day in daily reports.
inline constexpr char recordDate[] = "T211";
// Time of an attendance record.
inline constexpr char recordTime[] = "T212";
// Attendance-sheet number, "KQD" and eight digits.
inline constexpr char attendanceNumber[] = "T213";
// Year of a monthly attendance row, four digits.
inline constexpr char attendanceYear[] = "T214";
// Month of a monthly attendance row, 1 to 12.
inline constexpr char attendanceMonth[] = "T215";
// Complaint field shared by the records of a complaint.
inline constexpr char complaintText1[] = "T216";
// Complaint number shared by the records of a complaint.
inline constexpr char complaintNumber[] = "T217";
// Complaint field shared by the records of a complaint.
inline constexpr char complaintText2[] = "T218";
// Complaint field shared by the records of a complaint.
inline constexpr char complaintText3[] = "T219";
// Complaint field shared by the records of a complaint.
inline constexpr char complaintStageSwitch[] = "T220";
// Staff name on a complaint, consultation or supervision record.
inline constexpr char recordStaffName[] = "T221";
// Text of the first pair of a complaint record.
inline constexpr char firstStageText[] = "T222";
// Field of the first pair of a complaint record.
inline constexpr char firstStageField[] = "T223";
// Text of the second pair of a complaint record.
inline constexpr char secondStageText[] = "T234";
// Field of the second pair of a complaint record.
inline constexpr char secondStageField[] = "T235";
// Text of the third pair of a complaint record.
inline constexpr char thirdStageText[] = "T236";
// Field of the third pair of a complaint record.
inline constexpr char thirdStageField[] = "T237";
// Complaint document number, "TSD" and eight digits.
inline constexpr char complaintSheetNumber[] = "T238";
// Consultation subject.
inline constexpr char consultationSubject[] = "T239";
// Follow-up text of a consultation, the same in every record of one subject.
inline constexpr char consultationFollowUp[] = "T240";
// Consultation document number, "ZXD" and eight digits.
inline constexpr char consultationNumber[] = "T241";
// Count column of the sales analyses. Also: number of sales rows of a group.
inline constexpr char salesRowCount[] = "T242";
// Change given = T48 - T14.
inline constexpr char changeGiven[] = "T243";
// End of a retail shift: T50 of its last voucher.
inline constexpr char shiftEnd[] = "T244";
// 销售次数: Number of vouchers or lines. Also: count column in the receivables analysis.
inline constexpr char salesVoucherCount[] = "T245";
// Average amount receivable per voucher.
inline constexpr char averageReceivable[] = "T246";
// Average base quantity per voucher.
inline constexpr char averageQuantity[] = "T247";
// Average price per base unit. Also: price column of the goods ledger page.
inline constexpr char averagePrice[] = "T248";
// Supervision-record document number, "JLD" and eight digits.
inline constexpr char supervisionNumber[] = "T249";
// Kind of supervision finding.
inline constexpr char findingKind[] = "T250";
// Number of the supervision visit within the contract, above 0.
inline constexpr char visitNumber[] = "T251";
// 售出数量: Base quantity sold (goods retail analysis).
inline constexpr char quantitySold[] = "T252";
// Share of the quantity total.
inline constexpr char quantityShare[] = "T253";
// Sales amount.
inline constexpr char salesAmount[] = "T254";
// Share of the sales total.
inline constexpr char salesShare[] = "T255";
// Share of the line total.
inline constexpr char lineTotalShare[] = "T256";
// Share of the profit total.
inline constexpr char profitShare[] = "T257";
// Share of the stock value.
inline constexpr char stockValueShare[] = "T258";
// Discount amount = sum of T51 x T15 x (100 - T52).
inline constexpr char discountAmount[] = "T259";
// Share of the discount total.
inline constexpr char discountShare[] = "T260";
// Product-intake quantity. Also: in quantity (goods ledger, in-out-stock report); today's intake.
inline constexpr char intakeQuantity[] = "T261";
// In amount (goods ledger). Also: in amount at cost.
inline constexpr char inAmount[] = "T262";
// Out quantity. Also: today's wholesale out.
inline constexpr char outQuantity[] = "T263";
// Out amount (goods ledger). Also: out amount at cost.
inline constexpr char outAmount[] = "T264";
// Stock quantity after the posting (goods snapshot).
inline constexpr char stockAfterPosting[] = "T265";
// Open difference / net balance.
inline constexpr char openDifference[] = "T266";
// Dimension of an analysis (query condition).
inline constexpr char analysisDimension[] = "T267";
// Ageing bucket 0 to 30 days.
inline constexpr char ageing0To30Days[] = "T268";
// Ageing bucket 31 to 60 days.
inline constexpr char ageing31To60Days[] = "T269";
// Ageing bucket 61 to 90 days.
inline constexpr char ageing61To90Days[] = "T270";
// Ageing bucket over 90 days.
inline constexpr char ageingOver90Days[] = "T271";
// Kind of ageing (query condition).
inline constexpr char ageingKind[] = "T272";
// Amount (cost and profit report).
inline constexpr char costProfitAmount[] = "T273";
// Signed quantity (cost and profit report).
inline constexpr char signedQuantity[] = "T274";
// Returns amount.
inline constexpr char returnsAmount[] = "T275";
// Purchases amount.
inline constexpr char purchasesAmount[] = "T276";
// Purchase returns amount.
inline constexpr char purchaseReturnsAmount[] = "T277";
// Amount payable.
inline constexpr char amountPayable[] = "T278";
// Outstanding journal amount plus stock value.
inline constexpr char outstandingPlusStock[] = "T279";
// Stock per storage place.
inline constexpr char stockPerPlace[] = "T280";
// Quantity sold, or quantity sold per day since the start date.
inline constexpr char dailySales[] = "T282";
// Ratio of stock per place to daily sales.
inline constexpr char stockToDailySales[] = "T283";
// Ratio 365 / (stock per place x daily sales).
inline constexpr char turnoverRatio[] = "T284";
// Number of return rows.
inline constexpr char returnRowCount[] = "T285";
// Collected amount.
inline constexpr char collectedAmount[] = "T286";
// Number of collection rows.
inline constexpr char collectionRowCount[] = "T287";
// Margin on the amounts already settled.
inline constexpr char settledMargin[] = "T288";
// Unpaid part of the sales.
inline constexpr char unpaidSales[] = "T289";
// Days from the group's first sale in the period to today.
inline constexpr char daysSinceFirstSale[] = "T290";
// Period column 1, this month.
inline constexpr char periodThisMonth[] = "T291";
// Period column 3, same month last year.
inline constexpr char periodSameMonthLastYear[] = "T292";
// Period column 4, this year.
inline constexpr char periodThisYear[] = "T293";
// Period column 5, last year.
inline constexpr char periodLastYear[] = "T294";
// Period column 2, last month.
inline constexpr char periodLastMonth[] = "T295";
// Target storage place of a transfer.
inline constexpr char targetStoragePlace[] = "T296";
// Product-intake document number, "JCD" and eight digits.
inline constexpr char productIntakeNumber[] = "T297";
// Cumulative intake since the start date.
inline constexpr char cumulativeIntake[] = "T298";
// Cumulative wholesale out since the start date.
inline constexpr char cumulativeWholesaleOut[] = "T299";
// Second date of a sales order.
inline constexpr char orderDate[] = "T300";
// Sales-order number, "XDD" and eight digits.
inline constexpr char salesOrderNumber[] = "T301";
// Further text of a sales order.
inline constexpr char orderText[] = "T302";
// Second quantity of a sales-order line, never negative.
inline constexpr char orderSecondQuantity[] = "T303";
// 邮政编码: Postcode (trader).
inline constexpr char postcode[] = "T304";
// 联系人: Contact person (trader).
inline constexpr char contactPerson[] = "T305";
// 联系方法: Contact method (trader).
inline constexpr char contactMethod[] = "T306";
// 传真: Fax (trader).
inline constexpr char fax[] = "T307";
// 经手人: Handler (trader).
inline constexpr char traderHandler[] = "T308";
// 有效期限: Validity period (trader).
inline constexpr char validityPeriod[] = "T309";
// 交易商分类: Trader category.
inline constexpr char traderCategory[] = "T310";
// 主联络人: Main contact (trader).
inline constexpr char mainContact[] = "T311";
// 职称: Job title of the contact.
inline constexpr char contactTitle[] = "T312";
// E-Mail: E-mail address (trader).
inline constexpr char email[] = "T313";
// 交易商要求描述: Trader's requirements.
inline constexpr char traderRequirements[] = "T314";
// 交易商信用描述: Trader's credit.
inline constexpr char traderCredit[] = "T315";
// 交易商喜好描述: Trader's preferences.
inline constexpr char traderPreferences[] = "T316";
// 产地: Place of origin.
inline constexpr char placeOfOrigin[] = "T317";
// 计量公式: Unit formula: the unit expressed through other units of the same goods; "1" for the
// smallest unit.
inline constexpr char unitFormula[] = "T318";
// 预期利率: Expected profit rate, a plain fraction.
inline constexpr char expectedProfitRate[] = "T523";
// 应收应付登记单号: Receivables/payables register number, "YSF" and eight digits.
inline constexpr char registerNumber[] = "T526";

}  // namespace biz::field
