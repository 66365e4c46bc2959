#include "files/Caminhos.h"

#include <gtest/gtest.h>

namespace quorvel::files {
namespace {

struct CasoCaminho {
    const char16_t* caminho;
    const char16_t* pasta;
    const char16_t* nome;
};

TEST(Caminhos, FolderAndNameOfAPath) {
    const CasoCaminho casos[] = {
        {u"/home/ana/TRANSFER/EAN/26121000.ean", u"/home/ana/TRANSFER/EAN/", u"26121000.ean"},
        // A dot in a folder name does not cut the folder short.
        {u"/home/ana/empresa.lda/26121001.for", u"/home/ana/empresa.lda/", u"26121001.for"},
        {u"/home/ana/.local/x.ean", u"/home/ana/.local/", u"x.ean"},
        // Files without an extension still have a folder.
        {u"/home/ana/TRANSFER/EAN/RECEBIDO", u"/home/ana/TRANSFER/EAN/", u"RECEBIDO"},
        // Windows paths brought in files.
        {u"C:\\Quorvel\\TRANSFER\\EAN\\26121000.ean", u"C:\\Quorvel\\TRANSFER\\EAN\\", u"26121000.ean"},
        {u"/mnt/c/Quorvel\\TRANSFER/x.ean", u"/mnt/c/Quorvel\\TRANSFER/", u"x.ean"},
        // A colon belongs to a name here.
        {u"/tmp/copia 10:30.ean", u"/tmp/", u"copia 10:30.ean"},
        {u"26121000.ean", u"", u"26121000.ean"},
        {u"/home/ana/", u"/home/ana/", u""},
        {u"/", u"/", u""},
        {u"", u"", u""},
    };
    for (const CasoCaminho& c : casos) {
        const QString caminho = QString::fromUtf16(c.caminho);
        SCOPED_TRACE(caminho.toStdString());
        EXPECT_EQ(busca_caminho_fich(caminho), QString::fromUtf16(c.pasta));
        EXPECT_EQ(busca_nome_fich(caminho), QString::fromUtf16(c.nome));
        EXPECT_EQ(busca_caminho_fich(caminho) + busca_nome_fich(caminho), caminho);
    }
}

} // namespace
} // namespace quorvel::files
