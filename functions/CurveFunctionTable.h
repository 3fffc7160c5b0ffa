#pragma once
// The curve functions, one descriptor each: the function table funTable. A channel of the new
// file may be computed from an input curve by one of them; a function request record (and a
// filter file's FUN= request) names it by its number (the position in the table) or its key.
// Everything that differs from function to function is read from here: the dialog's function
// list and its page, prompts, defaults and proposed name; the channel grid's captions; the keys a
// filter names; how a request's parameters are asked for, stored, described and read back (the
// parameter kind); the coefficients and the per-sample formula the run applies; and how the
// output unit enters them. README_developers.md beside this file says how to add a function.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvalet::core {
template<class T> class Table;
using TextTable = Table<std::string>;
struct UnitSettings;
struct ConstantTables;
} // namespace corvalet::core

namespace corvalet::functions {

struct FunctionRecord;
struct CurveCoefficients;
struct ChannelFunction;

inline constexpr int functionCount = 16;

// Function numbers: a function's place in funTable, the list index of the dialog's function list.
// A number never changes once records and filters carry it; a new function takes the next one.
namespace FunctionNumber {
inline constexpr int Res2Cond = 0;
inline constexpr int Cond2Res = 1;
inline constexpr int BulkDen2Poro = 2;
inline constexpr int Poro2BulkDen = 3;
inline constexpr int DenMatrix = 4;
inline constexpr int Dt2Poro = 5;
inline constexpr int Poro2Dt = 6;
inline constexpr int NporCp1e = 7;
inline constexpr int NphiCp1c = 8;
inline constexpr int NeutCr2Poro = 9;
inline constexpr int Math = 10;
inline constexpr int MinMax = 11;
inline constexpr int AvePoro = 12;
inline constexpr int Replace = 13;
inline constexpr int Average = 14;
inline constexpr int Scale = 15;
} // namespace FunctionNumber

// The pages of the curve-function dialog's tab control; None hides the pages.
namespace funcPage {
inline constexpr int None = -1;
inline constexpr int Matrix = 0;
inline constexpr int Pd = 1;
inline constexpr int General = 2;
inline constexpr int Neutron = 3;
inline constexpr int Average = 4;
inline constexpr int LinLog = 5;
} // namespace funcPage

// What a function asks of the user, and so how its request record's parameters p1..p4 are taken
// from the dialog's boxes, described in the record's history, put back into the boxes when the
// dialog reopens, and read from a filter's FUN= request.
enum class FunctionParameters {
    None,          // nothing: p1..p4 empty
    Density,       // matrix and fluid density, shown in the density unit, stored in kg/m3; matrix lists
    Slowness,      // matrix and fluid slowness, shown in the sonic unit, stored in us/ft; matrix lists
    DensityMatrix, // the matrix in and out, described by their whole list entries
    NeutronMatrix, // the matrix in and out, described by their rock names
    CountRates,    // high and low count rate ("From_Log" allowed), high and low porosity
    Coefficients,  // A, B, C and n of a formula
    Limits,        // a minimum and a maximum, either empty
    CurvePair,     // two curves' names
    Replacement,   // an old value and its new one
    Averaging,     // weighted smoothing or a plain average over a number of points
    Scale,         // a new scale's ends and the old track's edges, logarithmic or not
};

// The parameter kinds whose records keep the matrix lists' choices in p3 and p4.
[[nodiscard]] bool storesMatrixChoices(FunctionParameters kind);

// The New Name the dialog proposes when the function is chosen.
enum class NewName {
    Mnemonic,   // the function's default mnemonic
    Text,       // the descriptor's proposedName
    InputCurve, // the input curve's own name
    Unset,      // nothing: the record takes the input curve's name
};

// How the run sets c4 before the formula: the factor of the channel's output unit, 1, or as the
// coefficient builder left it.
enum class LastCoefficient { OutputFactor, One, Kept };

// p1..p4 of a request become c1..c4 (c0 is never used); `built` stays false when they cannot.
using CoefficientBuilder = void (*)(const FunctionRecord& record, CurveCoefficients& out);
// The shared tables the curve functions read: the unit library (the units' factors), the unit
// settings (the matrix values of DENMATRIX) and the constant tables (the neutron charts of the
// porosity charts). The references must outlive the run that uses them.
struct FunctionTables {
    const core::TextTable& unitLibrary;
    const core::UnitSettings& units;
    const core::ConstantTables& constants;
};

// The per-sample formula over a channel's samples: a NULL sample stays NULL, a sample with no
// finite answer becomes NULL; returns how many became NULL so. `scratch` is a buffer to reuse.
using Formula = std::size_t (*)(const ChannelFunction& function, std::span<double> samples,
                                const FunctionTables& tables, std::vector<double>& scratch);

struct CurveFunction {
    int number = -1;
    std::string_view caption = {};  // the function lists of the dialog and of the channel grid
    std::string_view mnemonic = {}; // the new curve's default mnemonic ("" none); the New Name list offers its kind
    std::string_view key = {};      // the function's name in a filter's FUN= request
    int page = funcPage::Pd;        // the dialog page that holds its parameters
    FunctionParameters parameters = FunctionParameters::None;
    CoefficientBuilder coefficients = nullptr;
    Formula formula = nullptr;
    LastCoefficient lastCoefficient = LastCoefficient::OutputFactor;
    // The formula divides the samples by their unit's factor and multiplies by c4, the output
    // unit's factor: its result is in the output unit and is not converted afterwards. Otherwise
    // the result is taken to be in the input's unit and converted into the output unit.
    bool unitsInFormula = false;
    NewName newName = NewName::Mnemonic;
    std::string_view proposedName = {};
    // The prompts of the P/d page's two boxes (for density and slowness the unit follows), and
    // their texts for the kinds that start from fixed ones (Limits, Replacement). Empty prompts
    // leave the boxes' prompts as they are.
    std::array<std::string_view, 2> prompts = {};
    std::array<std::string_view, 2> defaults = {};
    // Choosing the function selects the first entry of the Matrix In list.
    bool selectsFirstMatrixIn = false;
};

// Every function, in number order (entry k is function k).
[[nodiscard]] std::span<const CurveFunction> funTable();
// The function of a number; nullptr for a number outside the table.
[[nodiscard]] const CurveFunction* curveFunction(int number);
// The number of a function key, ASCII case ignored and blanks around it trimmed; -1 for none.
[[nodiscard]] int curveFunctionIndex(std::string_view key);
// The keys, ", " between them, as a message that names the functions lists them.
[[nodiscard]] std::string functionKeys();

} // namespace corvalet::functions
