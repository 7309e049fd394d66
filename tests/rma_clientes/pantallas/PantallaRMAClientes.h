#pragma once

// The customer RMA screen in a window of its own on a real database, with the messages
// answered by script.
#include "../EntornoRMAClientes.h"

#include "rma_clientes/pantallas/TFormMantenimientoRMAClientes.h"
#include "ui/TbvAlmacenRejillas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace rma::pruebas {

class PantallaRMAClientes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RMA_EXIGIR_BASE_DATOS();
        TbvAlmacenRejillas::setRuta(dir.filePath(QStringLiteral("Rejillas.ini")));
        e = std::make_unique<EntornoRMAClientes>();
        e->ejecutar(QStringLiteral(
            "INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, NIF, DIRECCION, LOCALIDAD, "
            "PROVINCIA, "
            "CODIGOPOSTAL, TELEFONO1, GRUPOEMPRESAS) VALUES (101, 'C101', 'Informática Ébano', "
            "'B11111111', 'Calle Mayor 1', 'Lugo', 'Lugo', '27001', '982000000', 2)"));
    }
    void TearDown() override
    {
        pantalla.reset();
        ventana.reset();
        e.reset();
        TbvAlmacenRejillas::setRuta({});
        DialogosRMAClientes::instalados() = {};
    }

    // The screen in a window of its own, shown on its record tab (or the list when asked),
    // with the one-shot work after showing done.
    void mostrar(const QVariantList &argumentos = {})
    {
        ventana = std::make_unique<QWidget>();
        auto *capa = new QHBoxLayout(ventana.get());
        pantalla = std::make_unique<TFormMantenimientoRMAClientes>(e->rma());
        if (!argumentos.isEmpty()) pantalla->recibirArgumentos(argumentos);
        capa->addWidget(pantalla.get());
        ventana->resize(1280, 800);
        ventana->show();
        QApplication::setActiveWindow(ventana.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        QApplication::processEvents();
    }

    // A header for customer 100 with `lineas` lines, committed; its id.
    int rmaConLineas(int lineas, const QString &notas = {})
    {
        const int id = e->nuevaCabecera();
        if (!notas.isEmpty()) {
            e->cabecera().editar();
            e->cabecera().campo(QStringLiteral("NOTASRMA")).fijarValor(notas);
            e->cabecera().grabar();
        }
        for (int i = 0; i < lineas; ++i)
            e->nuevaLinea({{QStringLiteral("ARTICULOENTRADA"), 50 + i % 3}});
        e->transaccion().commitRetaining();
        return id;
    }

    TbvIBDataSet &cabecera() { return e->cabecera(); }
    QString codigoEnPantalla()
    {
        return cabecera().campo(QStringLiteral("RMAASIGNADO")).comoTexto();
    }
    int dialogosCon(const QString &texto)
    {
        int n = 0;
        for (const DialogoMostrado &d : e->mensajes.dialogos)
            if (d.texto.contains(texto)) ++n;
        return n;
    }

    QTemporaryDir dir;
    std::unique_ptr<EntornoRMAClientes> e;
    std::unique_ptr<QWidget> ventana;
    std::unique_ptr<TFormMantenimientoRMAClientes> pantalla;
};

} // namespace rma::pruebas
