/*
 * Fixtures for tests that need the PostgreSQL server in any run mode. They are skipped when no
 * server is given and otherwise run on a schema of their own. The prepared variant also runs
 * db::manutencaodeBD and opens m_bd.
 */
#include "support/Servidor.h"

#include "app/Estado.h"
#include "db/Esquema.h"

namespace quorvel::testes {

void BaseServidor::SetUp() {
    QuorvelTest::SetUp();
    if (HasFatalFailure())
        return;
    if (!servidor_dado())
        GTEST_SKIP()
            << "Sem servidor PostgreSQL (PGHOST, PGPORT, PGDATABASE ou PGSERVICE): teste do servidor não "
               "corrido; scripts/test.sh corre-o dentro de pg_virtualenv.";
    if (!m_esquema) {
        m_esquema = std::make_unique<EsquemaServidor>();
        ASSERT_TRUE(m_esquema->criado()) << m_esquema->erro().toStdString();
    }
    app::estado().ligacao_base_dados = m_esquema->ligacao();
}

void BaseServidorPreparada::SetUp() {
    BaseServidor::SetUp();
    // A skip or assertion in the base SetUp only returns from that function, so it is checked
    // again here.
    if (IsSkipped() || HasFatalFailure())
        return;
    db::manutencaodeBD();
    ASSERT_TRUE(m_bd.AbrirSemAviso(app::estado().base_dados_terminal)) << m_bd.ultimoErro().toStdString();
}

} // namespace quorvel::testes
