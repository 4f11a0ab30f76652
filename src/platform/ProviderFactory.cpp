#include "DbProvider.h"

#include "OdbcProvider.h"
#include "SqliteProvider.h"

DbProviderPtr CreateProvider(const ConnectionParams& params)
{
    DbProviderPtr p;
    if (params.kind == ConnectionParams::Kind::Sqlite)
        p = std::make_shared<SqliteProvider>();
    else
        p = std::make_shared<OdbcProvider>();
    p->open(params);
    return p;
}
