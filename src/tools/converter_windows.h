#pragma once
// The unit converter windows: temperature, pressure, flow, mass and energy. Each converts
// field to field as the user types, through the tables of converters.h.
#include <QDialog>

class ConverterPanel;

// "温度转换": ℃, ℉, K, °R, °Ra.
class Tfmwdzh : public QDialog {
    Q_OBJECT
public:
    explicit Tfmwdzh(QWidget *parent = nullptr);
    ConverterPanel *panel() const { return panel_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    ConverterPanel *panel_;
};

// "压力转换": 14 pressure units.
class Tfmylzh : public QDialog {
    Q_OBJECT
public:
    explicit Tfmylzh(QWidget *parent = nullptr);
    ConverterPanel *panel() const { return panel_; }

private:
    ConverterPanel *panel_;
};

// "流量转换": mass flow rates (left) and volume flow rates (right), each group on its own.
class Tfmlltool : public QDialog {
    Q_OBJECT
public:
    explicit Tfmlltool(QWidget *parent = nullptr);
    ConverterPanel *massPanel() const { return mass_; }
    ConverterPanel *volumePanel() const { return volume_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    ConverterPanel *mass_;
    ConverterPanel *volume_;
};

// "质量转换": 11 mass units.
class Tfmzlzh : public QDialog {
    Q_OBJECT
public:
    explicit Tfmzlzh(QWidget *parent = nullptr);
    ConverterPanel *panel() const { return panel_; }

private:
    ConverterPanel *panel_;
};

// "功率转换": 10 units of energy and work.
class Tfmnlzh : public QDialog {
    Q_OBJECT
public:
    explicit Tfmnlzh(QWidget *parent = nullptr);
    ConverterPanel *panel() const { return panel_; }

private:
    ConverterPanel *panel_;
};
