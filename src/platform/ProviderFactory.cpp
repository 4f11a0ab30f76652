#include "DbProvider.h"

#include "OdbcProvider.h"
#include "SqliteProvider.h"

DbProviderPtr CreateProvider(const ConnectionSpec& spec)
{
    DbProviderPtr p;
    if (spec.kind == ConnectionSpec::Kind::Sqlite)
        p = std::make_shared<SqliteProvider>();
    else
        p = std::make_shared<OdbcProvider>();
    p->open(spec);
    return p;
}
