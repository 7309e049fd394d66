#pragma once

#include "herramientas/demo/AleatorioDemo.h"
#include "herramientas/demo/CatalogosDemo.h"

#include <QDate>
#include <QString>

#include <vector>

namespace rma::demo {

// Tax ids, bar codes, phone numbers, e-mail addresses and street addresses.
QString nifPersona(Aleatorio &a);
QString cifSociedad(Aleatorio &a, QChar letra);
QString ean13(qint64 cuerpo);
QString telefono(Aleatorio &a, const char *prefijo);
QString movil(Aleatorio &a);
QString paraCorreo(const QString &texto);
QString dominio(const QString &nombre);
QString codigoPostal(Aleatorio &a, const Poblacion &p);
QString direccionCalle(Aleatorio &a);

// ---------------------------------------------------------------------------------------------
// Customers and suppliers are drawn again from their own seed whenever they are needed, so the
// plan keeps only the few numbers the documents depend on.
// ---------------------------------------------------------------------------------------------

struct Contacto
{
    QString nombre, cargo, extension, email, fax, movil;
};

struct DireccionEnvio
{
    QString nombre, direccion, localidad, cp, provincia, telefono, email;
};

struct Tercero
{
    int id = 0;
    QString codigo, nombre, razonSocial, direccion, localidad, provincia, cp, nif;
    QString telefono1, telefono2, fax, email, web;
    bool sociedad = false;
    bool delegacion = false;
    int zona = 1;
    int regimenIva = 1; // 2 = equivalence surcharge
    int formaPago = 1;
    int tarifa = 1;
    int grupoCliente = 1;
    int tipoCliente = 2;
    int agenteVenta = 1;
    int banco = 1;
    int agencia = 1;
    double descuento = 0;
    QDate alta;
    std::vector<Contacto> contactos;
    std::vector<DireccionEnvio> direcciones;
};

Tercero generarCliente(quint64 semilla, int id, const QDate &inicio);
// The company itself as a customer (internal RMAs of its own articles are made out to it).
Tercero clienteEmpresa(int id);
Tercero generarProveedor(quint64 semilla, int id);

} // namespace rma::demo
