#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;

namespace rma {

// The credits screen: the module's name and version, the database's version and the maker.
class TFormCreditos : public QDialog
{
    Q_OBJECT

public:
    explicit TFormCreditos(QWidget *parent = nullptr);

    static QString textoCreditos(const QString &version, const QString &comentarios,
                                 const QString &versionBaseDatos, const QString &fabricante);
    QString texto() const;
    bool verEnInicio() const;

protected:
    void done(int resultado) override;

private:
    QString leerVersionBaseDatos() const;

    QPlainTextEdit *m_memo = nullptr;
    QCheckBox *m_verEnInicio = nullptr;
};

} // namespace rma
