#include "dao/server/server_functions.h"

namespace dao::detail {

QStringList serverFunctionDefinitions() {
    return {
        // The text rule of the file: letter case and trailing blanks aside, leading blanks not.
        QStringLiteral("CREATE COLLATION jettext (provider = icu, locale = 'und-u-ks-level2', deterministic = false)"),
        QStringLiteral("CREATE DOMAIN jet_text AS bpchar COLLATE jettext"),
    };
}

}  // namespace dao::detail
