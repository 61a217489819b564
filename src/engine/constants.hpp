#pragma once

namespace quarvelix::engine {

// Fixed model constants, the same for every variant.
constexpr double kDt = 0.05;                    // s, time step of the simulation
constexpr double kEndTime = 1800.0;             // s, simulated duration
constexpr double kAmbientTemperature = 293.0;   // K
constexpr double kAmbientCelsius = 20.0;        // degC, ambient where Celsius is reported
constexpr double kGasSpecificHeat = 1000.0;     // J/(kg K)
constexpr double kGasDensityFactor = 353.0;     // rho = 353 / T
constexpr double kGravity = 9.81;               // m/s2
constexpr double kTwiceGravity = 19.62;         // m/s2, written as such in the vent formula
constexpr double kTemperatureCeiling = 1272.0;  // K
constexpr double kFlashoverTemperature = 873.0; // K
constexpr double kHeatOfCombustion = 1.7e7;     // J/kg
constexpr double kSmokePotential = 100.0;       // m2/kg
constexpr double kConvectiveCoefficient = 20.0; // W/(m2 K)
constexpr double kNotOccurred = 5940.0;         // s, event instant of an event that did not happen
constexpr double kTiny = 1e-10;
constexpr double kPi = 3.141592654;
constexpr double kTwoPi = 6.283185308;
constexpr double kSmokeYieldPerWatt = kSmokePotential / kHeatOfCombustion;
constexpr double kNoSprinklerActivation = 1e9;    // s, "never"
constexpr double kSprinklerRadialDistance = 1.75; // m
constexpr double kMaxWellMixedArea = 15000.0;     // m2

} // namespace quarvelix::engine
