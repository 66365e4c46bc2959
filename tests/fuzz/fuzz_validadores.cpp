// libFuzzer target: format recognition and both validators on in-memory files.
//
//   bash tests/fuzz/run.sh [seconds] fuzz_validadores

#include "app/Config.h"
#include "app/Estado.h"
#include "app/Mensagens.h"
#include "banking/Tabelas.h"
#include "files/Reconhecimento.h"
#include "app/ContextoValidacao.h"
#include "files/ValidaPS2.h"
#include "sdd/ValidaEAN.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

using namespace quorvel;


void prepara() {
    static app::InterfaceSilenciosa ui;
    static QTemporaryDir dir;
    app::instala_interface(&ui);
    app::prepara_arvore_trabalho(dir.path(), QStringLiteral(QUORVEL_FUZZ_DATA));
    auto& e = app::estado();
    e.path_aplicacao = dir.path();
    app::define_aplicacao(QStringLiteral("VRZ"));
    banking::carrega_tabelas();
    e.id_cred_empresa = QStringLiteral("123456");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool pronto = (prepara(), true);
    (void)pronto;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)files::reconhece(bytes.first(std::min<qsizetype>(bytes.size(), 240)));
    // Both validators see every input, whatever the recognition says. The PS2 reading in
    // small blocks (record boundaries inside blocks) must find exactly what one block finds.
    QBuffer copia;
    copia.open(QIODevice::WriteOnly);
    QBuffer copia_inteira;
    copia_inteira.open(QIODevice::WriteOnly);
    // Shown as the validation screen shows them, so that their error lists are compared.
    app::ContextoValidacao pequenos, inteiro;
    pequenos.mostrada = inteiro.mostrada = true;
    const auto r1 = files::valida_ps2_memoria(pequenos, bytes, &copia, 7);
    const auto r2 = files::valida_ps2_memoria(inteiro, bytes, &copia_inteira);
    if (r1.resultado != r2.resultado || copia.data() != copia_inteira.data() || pequenos.erros != inteiro.erros ||
        pequenos.registos_correctos != inteiro.registos_correctos ||
        pequenos.registos_errados != inteiro.registos_errados)
        std::abort();
    copia.buffer().clear();
    copia.seek(0);
    {
        app::ContextoValidacao c;
        c.mostrada = true;
        (void)sdd::valida_EAN_dados(c, bytes, &copia);
    }
    return 0;
}
