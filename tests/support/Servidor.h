#pragma once

#include "support/EsquemaServidor.h"
#include "support/Fixture.h"

namespace quorvel::testes {

// A test on the server: skipped, with a message, when no server is given. The main database
// of the program state is the test's schema (the fixture's own when the whole suite runs on the
// server); the report database stays a local file.
class BaseServidor : public QuorvelTest {
protected:
    void SetUp() override;
};

} // namespace quorvel::testes
