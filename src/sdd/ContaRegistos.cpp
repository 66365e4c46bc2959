// Stand-in until the RAD reception's own definition is merged; the integrator keeps one.
#include "sdd/ContaRegistos.h"

#include "app/Destino.h"
#include "app/Encoding.h"
#include "app/Log.h"
#include "sdd/DocumentoEAN.h"

#include <QFile>

namespace quorvel::sdd {

int Conta_Registos(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        app::regista_log(
            app::texto_erro(QStringLiteral("Conta_Registos"), 53, app::em_portugues(f.errorString())));
        return 0;
    }
    DocumentoEAN d;
    d.define_conteudo(app::de_cp1252(f.readAll()));
    return int(d.registos().size());
}

} // namespace quorvel::sdd
