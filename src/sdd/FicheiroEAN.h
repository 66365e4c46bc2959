#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::sdd {

class DocumentoEAN;

// What Le_EAN gives after a failure.
inline const QString erro_grave_ean = QStringLiteral("ERRO_GRAVE");
// Results of grava_EAN.
inline constexpr int ean_gravado = -1;
inline constexpr int ean_nao_gravado = 0;
// Where a day's series of names starts: saving on the EAN screen, writing from the creation
// screen.
inline constexpr int primeiro_contador_ecra = 0;
inline constexpr int primeiro_contador_criacao = 1;

// <application directory>/TRANSFER/EAN/, where EAN files are kept.
QString pasta_ean();

// The file-open dialog of "Consulta/Manutenção", starting in pasta_ean() (created when
// missing); "" when cancelled.
QString escolhe_ficheiro_ean();

// The bare name a new file ("Criar") starts with: today's first name of the series.
QString nome_novo_ean();

// The whole content of a file as text (Windows-1252); "" for a file that does not exist;
// erro_grave_ean, after telling the user why and logging "Function Le_EAN( Erro nr.", for
// a file that cannot be read, a binary file or one far larger than any EAN file.
QString Le_EAN(const QString& caminho);

// Writes the document's records, each as a line ended by CR LF, to caminho through a
// temporary file and a rename, after checking them with valida_EAN for the creditor
// id_cred. ean_gravado, with caminho the document's current file; ean_nao_gravado when
// there is no record, a record fails the check, the path is the file the user opened, or
// the disk refuses (logged as "Function grava_EAN( Erro nr."): nothing is written then and
// motivo (when given) says why in the user's words.
int grava_EAN(const QString& caminho, DocumentoEAN& doc, const QString& id_cred, QString* motivo = nullptr);

// grava_EAN under the first free name of today's series counting from `primeiro` in the
// folder (created when it is pasta_ean() and missing). The path written, or "" with motivo.
QString grava_EAN_na_pasta(const QString& pasta, int primeiro, DocumentoEAN& doc, const QString& id_cred,
                           QString& motivo);

// The authorisation number of a reference as the EAN screen computes it: the reference and
// the identification left-padded with "0" to 9 and 6, then the check digits of both; a
// failure is explained to the user and gives the 9 digits alone.
QString autorizacao_ean(const QString& id_cred, const QString& referencia);

// Whether an authorisation number stands in another record of the list (records of the
// document; for "ALTERAR" the record at `marcada` does not count). -1 when it does not;
// otherwise "Já existe um registo com o mesmo Número de Autorização e o mesmo Sistema de
// Origem." (a record of that origin holds it) or "O Número de Autorização já existe
// associado a outro registo." is shown and the result is 0.
int ValidaGeraisEAN(const QStringList& registos, const QString& numero, const QString& origem,
                    const QString& operacao, int marcada);

} // namespace quorvel::sdd
