// The model of every element kind of every family the window saves, and the driver's commands that
// list every element of it and solve it: the models of the save and open tests of the window's
// model scripts.
#pragma once

#include <complex>
#include <cstdio>
#include <string>

namespace aem::test {

// A bounding polygon as the engine's POLYGON menu takes one: each node followed by its image
// point (log z)^2.
inline std::string boundingPolygon() {
    const std::complex<double> nodes[] = {{2950, 2150}, {3150, 2150}, {3150, 2350}, {2950, 2350}};
    std::string block = "polygon\ninput BOUND\n";
    for (const std::complex<double>& z : nodes) {
        const std::complex<double> w = std::log(z) * std::log(z);
        char line[120];
        std::snprintf(line, sizeof line, "%.17g %.17g\n%.17g %.17g\n", z.real(), z.imag(), w.real(),
                      w.imag());
        block += line;
    }
    return block + "return\n";
}

// Two layers with their global properties, the window, ponds, rain and uniform flow, the model
// time, the reference points and the polygons; an inhomogeneity whose doublets are given one by
// one; given, head-specified, transient and multi-aquifer wells; the five kinds of aquitard
// points; resistance and leaky varels with and without aquitard data, given and constant
// varels, multi-resistance varels and an overspecified one; the four kinds of area elements; the
// four kinds of line sinks; open and closed strings of straight and curved segments, one that
// begins with a TIP segment, and the ten kinds of curvilinear strings on them over two layers,
// each layer with its own orders (a given-discharge string's elements with the order 0 and the
// overspecification 1 the engine gives them; the String Data points lie on straight segments,
// where placing them again moves them by no bit); doublets of one order and overspecification
// (once control points were given, the DOUBLET menu corrects every change of them with a
// message); the density points; and a well area on its given well. The model, as the window
// writes one, gives each kind's elements in the order it writes them.
inline const char* const kEveryKind = R"(aquifer
layer 1
global
base -10.5
perm 12.5
thick 21.25
por 0.27
ret
aquifer
layer 2
global
base -45.5
perm 7.5
thick 18.75
por 0.22
ret
window -3200 -2400 3200 2400
given
layer 1
pond
-2600 2000 120 0.0012
-2300 2100 90 -0.0007
layer 1
rain 0.00013 150 -200 2200 1800 25
layer 1
uniflow 0.35 12
layer 2
uniflow 0.15 -20
return
time 10
reference
layer 1
-3000 100 41.5
return
reference
layer 2
-3000 -150 39.25
return
polygon
input ZONE
-1300 -2000
-700 -2000
-700 -1400
-1300 -1400
input PA
-900 -900
900 -900
900 900
-900 900
input PV1
-800 200
-400 200
-400 600
-800 600
input PV2
-300 200
100 200
100 600
-300 600
input PV3
200 200
600 200
600 600
200 600
input PB
1000 -600
2200 -600
2200 600
1000 600
input PC
1000 900
2200 900
2200 1900
1000 1900
input PW
-800 -850
-500 -850
-500 -650
-800 -650
return
aquifer
auto off
layer 1
polygon ZONE
base -1000 -1700 -11.25
perm -1000 -1700 31.5
thick -1000 -1700 19.5
por -1000 -1700 0.19
return
well
layer 1
given
-1800 -900 150.5 0.35 [G1]
-1700 -700 -80.25 0.45 [G2]
-650 -750 95.5 0.27 [WA1]
head
-1500 -900 35.5 0.25 [H1]
-1400 -700 33.25 0.55 [H2]
twell
-1200 -900 [T1]
60 0.3 1.5 0.21
-1100 -700 [T2]
-40 0.4 2.5 0.17
multi 2
-1000 -800 220 0.32 [M1]
layer 2
given
-1800 -300 75.5 0.15 [G3]
return
atard
layer 1
top
polygon PA
rresistivity
delta 0.5
-400 -400 1200.5 [R1]
delta 0.75
-300 -400 1350.25 [R2]
return
atard
layer 1
bottom
polygon PA
rresistivity
delta 0.65
-400 -200 1500.5 [R3]
return
atard
layer 1
lkup off
polygon PA
lresistivity
delta 0.95
-400 -100 2500.5 [L1]
delta 1.05
-300 -100 2600.75 [L2]
return
atard
layer 1
top
polygon PA
fhead
delta 1.25
-200 -400 36.5 [F1]
delta 1.5
-100 -400 37.75 [F2]
return
atard
layer 1
bottom
polygon PA
fhead
delta 0.85
-300 -200 34.5 [F3]
return
atard
layer 1
top
polygon PA
mresistivity
delta 0.35
-400 -300 [MR1]
1000.5 30.25
2000.5 35.5
return
return
atard
layer 1
top
polygon PA
mfhead
delta 0.45
-300 -300 [MF1]
36.5 30.25
38.5 35.5
return
return
varel
layer 1
top
polygon PV1
resistance
-700 400 7.5 [VA1]
-500 400 8.25 [VA2]
polygon PB
resistance
1200 -400 850.5 36.25 3.5 [VR1]
1500 -300 900.25 37.5 4.25 [VR2]
1800 -200 950.75 35.75 5.5 [VR3]
extra
1600 100 875.5 36.75 6.25 [VR4]
return
varel
layer 1
lkup off
polygon PV3
leaky
300 400 0.29 [VL3]
500 400 0.26 [VL4]
polygon PB
leaky
1200 300 1500.5 0.31 [VL1]
1500 400 1600.25 0.33 [VL2]
return
varel
layer 1
bottom
polygon PC
given
1200 1200 0.00031 [VG1]
1500 1300 -0.00027 [VG2]
1800 1400 0.00045 [VG3]
return
varel
layer 1
top
polygon PV2
mres
-200 400 9.5 [VM1]
0 400 10.25 [VM2]
return
varel
layer 2
top
polygon PB
given const
1600 0 0.00052 [VC1]
return
arel
layer 1
top
resistance
-2500 -2000 -1500 -2000 -1500 -1000 -2500 -1000 100.5 31.25 2.75 [AR1]
resistance
-2500 -900 -1500 -900 -1500 -100 -2500 -100 110.25 32.5 3.25 [AR2]
return
arel
layer 1
bottom
resistance
2500 -1400 2900 -1400 2900 -1000 2500 -1000 130.5 33.75 4.5 [AR3]
return
arel
layer 1
lkup off
leaky
2500 0 2900 0 2900 400 2500 400 140.5 0.21 [AL1]
leaky
2500 600 2900 600 2900 1000 2500 1000 150.25 0.24 [AL2]
return
arel
layer 1
top
given
2500 -2000 2900 -2000 2900 -1600 2500 -1600 0.00021 [AG1]
return
arel
layer 1
bottom
given
2500 -800 2900 -800 2900 -400 2500 -400 -0.00018 [AG2]
return
arel
layer 1
top
mresistance
-2500 100 -1500 100 -1500 900 -2500 900 100 200 30 44 43 30 [AM1]
mresistance
-2500 1000 -1500 1000 -1500 1800 -2500 1800 120 210 31 45 42 22.5 [AM2]
return
linesink
layer 1
given
-1200 2100 -800 2150 0.35 [LG1]
head
-700 2100 -300 2150 38.5 [LH1]
resistance
-200 2100 200 2150 150.5 37.25 2.5 [LR1]
mresistance
300 2100 700 2150 120 240 34.5 36.75 3.5 [LM1]
return
string
open
input S1
cu
-2000 -2300
-1900 -2250
-1800 -2300
cu
-1700 -2300
-1600 -2300
return
open
input S2
tip
-1400 -2300
-1200 -2300
cu
-1110 -2290
-1000 -2300
return
open
input S3
cu
-800 -2300
-750 -2300
-700 -2300
cu
-650 -2330
-600 -2300
return
closed
input S4
cu
1000 -2300
1100 -2300
1200 -2300
cu
1200 -2200
1200 -2100
cu
1100 -2100
1000 -2100
cu
1000 -2200
1000 -2300
return
open
input S5
cu
1400 -2300
1500 -2300
1600 -2300
cu
1700 -2290
1800 -2300
return
return
curel
layer 1
string S1
leaky
element 1 5 3.5
element 2 6 2.5
boundary condition
-1750 -2300 850.5 1.25 0.31 [SDL1]
-1650 -2300 900.25 1.5 0.28 [SDL2]
return
string S2
crack
element 1 4 3.25
element 2 5 2.75
boundary condition
-1350 -2300 75.5 1.75 0.26 [SDC1]
-1250 -2300 80.25 2.25 0.23 [SDC2]
return
string S3
head
element 1 4 4.5
element 2 5 3.25
boundary condition
-780 -2300 36.5 1.35 [SDH1]
-720 -2300 37.25 1.65 [SDH2]
return
string S4
given
element 1 0 1
element 2 0 1
element 3 0 1
element 4 0 1
boundary condition
1050 -2300 0.35 1.15 [SDG1]
1200 -2150 -0.25 1.45 [SDG2]
return
string S5
resistance
element 1 5 3.5
element 2 6 4.25
boundary condition
1450 -2300 650.5 35.25 2.15 [SDR1]
1550 -2300 700.25 36.75 2.35 [SDR2]
return
layer 2
string S1
impermeable
element 1 5 3.25
element 2 4 2.75
boundary condition
-1750 -2300 1.85 [SDI1]
-1650 -2300 1.95 [SDI2]
return
string S2
drain
element 1 5 3.5
element 2 6 3.25
boundary condition
-1350 -2300 2.05 [SDD1]
-1250 -2300 2.15 [SDD2]
return
string S3
qdrain 12.75
element 1 6 3.75
element 2 4 2.25
boundary condition
-780 -2300 1.05 [SDQ1]
-720 -2300 1.15 [SDQ2]
return
string S4
mresistance
element 1 6 4.5
element 2 5 3.5
element 3 5 3.75
element 4 6 4.25
boundary condition
1050 -2300 500.5 900.25 33.5 35.75 2.45 [SDM1]
1200 -2150 520.25 920.75 34.25 36.5 2.55 [SDM2]
return
string S5
ldischarge
element 1 5 3.5
element 2 5 3.25
boundary condition
1450 -2300 0.45 1.25 [SDX1]
1550 -2300 -0.15 1.35 [SDX2]
return
return
doublet
tolerance 1e-08
far 2
layer 1
order 5
overspec 3
element
-1300 -2000
-700 -2000
element
-700 -2000
-700 -1400
element
-700 -1400
-1300 -1400
element
-1300 -1400
-1300 -2000
return
vdens
layer 2
input
-600 -500 -35.5 1001.5
600 -500 -36.25 1003.25
600 500 -34.75 1002.75
-600 500 -35.25 1000.5
return
warel
layer 1
polygon PW
well
-650 -750 95.5 0.27 [WA1]
polygon PW
boundary 2
return
return
switch
  end
)";

// The CHECK listings of every element of the model, then a solve and the heads it gives.
inline const char* const kListings = R"(check
aquifer
layer 1
glob
poly ZONE
layer 2
glob
return
reference
cont
return
given
pond
rain
unif
return
polygon
summary
polygon 1
polygon 2
polygon 3
polygon 4
polygon 5
polygon 6
polygon 7
polygon 8
return
well
layer 1
range give 1 3
input
discharge
range head 1 2
input
range time 1 2
input
discharge
range mult 1
input
discharge
layer 2
range give 1
input
discharge
return
atard
layer 1
top
range rres 1 2
control
stre
range fhea 1 2
control
stre
range mres 1
control
stre
range mfhe 1
control
stre
bottom
range rres 1
control
stre
range fhea 1
control
stre
lkup on
layer 2
range lres 1 2
control
stre
return
varel
layer 1
top
range resi 1 6
bvalues
range mres 1 2
bvalues
lkup on
layer 2
range leak 1 4
bvalues
layer 1
bottom
range give 1 3
bvalues
layer 2
top
range cons 1
bvalues
return
arel
layer 1
top
range resi 1 2
bvalues
corners
range mres 1 2
bvalues
corners
range give 1
bvalues
corners
bottom
range resi 1
bvalues
corners
range give 1
bvalues
corners
lkup on
layer 2
range leak 1 2
bvalues
corners
return
linesink
layer 1
range give 1
bvalues
ends
range head 1
bvalues
ends
range resi 1
bvalues
ends
range mres 1
bvalues
ends
return
string
range 1 5
nodes
return
curel
layer 1
range leak 1
bvalues
range crac 1
bvalues
range head 1
bvalues
range give 1
bvalues
range resi 1
bvalues
layer 2
range impe 1
bvalues
range drai 1
bvalues
range qdra 1
bvalues
range mres 1
bvalues
range ldis 1
bvalues
return
doublet
layer 1
range 1 4
prop
nodes
return
vdens
layer 2
range 1 4
control
return
ware
layer 1
summary
well -650 -750
return
return
solve
check
layer 1
head -1000 -1700
head 0 0
head 1500 1500
head -1150 -800
head -650 -750
head 1500 -2250
layer 2
head -1000 -1700
head 0 0
head 1500 1500
head -1150 -800
head -650 -750
head 1500 -2250
return
switch
  end
)";

}  // namespace aem::test
