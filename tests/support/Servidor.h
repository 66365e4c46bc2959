#pragma once

#include "support/EsquemaServidor.h"
#include "support/Fixture.h"

#include "db/clsBaseDados.h"

namespace quorvel::testes {

// A test on the server: skipped, with a message, when no server is given. The main database
// of the program state is the test's schema (the fixture's own when the whole suite runs on the
// server); the report database stays a local file.
class BaseServidor : public QuorvelTest {
protected:
    void SetUp() override;
};

// The same with the program's tables made on the server and a connection of the test's own.
class BaseServidorPreparada : public BaseServidor {
protected:
    void SetUp() override;
    db::clsBaseDados m_bd;
};

} // namespace quorvel::testes
