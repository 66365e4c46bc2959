#pragma once

// Several copies of this test binary running one test at the same moment, to race each other
// on shared folders.

#include <QString>

namespace quorvel::testes {

// In a copy started by corre_copias: the shared folder, once the starting signal has appeared.
// An empty text when the test runs on its own. A signal that never comes fails the test.
QString pasta_das_copias();

// Starts `copias` copies running only `teste` ("Suite.Case") with `pasta` as their shared
// folder, lets them all go at once and checks that each passed.
void corre_copias(const QString& teste, const QString& pasta, int copias);

} // namespace quorvel::testes
