/*
 * Supplies the choice lists of the fire type assistant and converts between its fields and the
 * values in the variant grid. open_fields reads a variant's texts back into the fields, and
 * fire_type_ok turns the fields into a result or a message. Both directions rely on the same
 * wording: list entries, class captions and the height unit are found again by substring search,
 * so a changed text must be changed in the searches for it too.
 */
#include "editing/fire_type.hpp"

#include "input/numbers.hpp"
#include "input/text.hpp"

#include <cmath>
#include <optional>

namespace quarvelix {

namespace {

constexpr double min_storage_height = 0.25;
// Slack on both height limits, so that a height equal to a limit is not refused over a rounding
// difference.
constexpr double height_tolerance = 1e-12;
// Power density per metre of storage height: 2 m gives 1000.
constexpr double q_per_metre = 500.0;

// One row type serves both tables. A column that a table does not use stays 0: storage takes its
// power density from the height, and production has no height limit.
struct Derived {
    int time_constant = 0;
    int power_density = 0;
    double max_height = 0.0;
};

// Time constant and maximum storage height per storage class 1..4.
constexpr std::array<Derived, 5> storage_table{{
    {0, 0, 0.0},
    {600, 0, 8.0},
    {300, 0, 6.0},
    {150, 0, 5.0},
    {75, 0, 3.0},
}};

// Time constant and power density per production subclass 1..6.
constexpr std::array<Derived, 7> production_table{{
    {0, 0, 0.0},
    {600, 400, 0.0},
    {600, 700, 0.0},
    {300, 1500, 0.0},
    {300, 2000, 0.0},
    {300, 2500, 0.0},
    {150, 2500, 0.0},
}};

// ceil(500 * h) of the exact product: 1,1 reads as a double just above 1.1, so its product
// lies just above 550 even where the rounded product is 550 itself.
int power_from_height(double h) {
    const double product = q_per_metre * h;
    // The rounded product alone can hide a tiny excess over a whole number. fma rounds only once
    // and so yields the part that was lost: for h = 1.1 product is 550 and error about 4.4e-14.
    const double error = std::fma(q_per_metre, h, -product); // exact: product + error
    double up = std::ceil(product);
    // Only a whole product needs the correction, as otherwise ceil has already passed the exact
    // value. For 1.1 the result becomes 551; 1.2 is stored just below 1.2, so error is negative
    // and 600 stays.
    if (up == product && error > 0.0)
        up += 1.0;
    return static_cast<int>(up);
}

QString height_message(const QString& start, double limit, QChar separator) {
    return start + format_fixed(limit, 2, separator) +
           QStringLiteral(" m ) voor deze opslagfunctie ");
}

// The function text as the grid receives it: after the first ':' and trimmed.
QString function_text(const QString& entry) {
    // Only the first colon splits: "Industrie:  Opslagfunctie" becomes "Opslagfunctie", while
    // "Winkel" has none and comes back unchanged. fire_type_ok compares with these short forms, so
    // the blanks after the colon have to go.
    const qsizetype colon = entry.indexOf(QLatin1Char(':'));
    return colon < 0 ? entry : trim_white(entry.mid(colon + 1));
}

} // namespace

// FireTypeFields::function stores a position in this list, and the code below recognises entries
// by words in them. Reordering shifts kept choices; rewording an entry can break those searches.
const QStringList& fire_functions() {
    static const QStringList functions{
        QStringLiteral("Kantoor"),
        QStringLiteral("Winkel"),
        QStringLiteral("Niet-industrie: Lage vuurlast   ( < 8 kg/m2)"),
        QStringLiteral("Niet-industrie: Normale vuurlast ( > 8 kg/m2)"),
        QStringLiteral("Industrie:  Opslagfunctie"),
        QStringLiteral("Industrie:  Productiefunctie"),
    };
    return functions;
}

// FireTypeFields::production is an index into this list. The digit in an entry is the subclass
// that fire_type_ok looks up, so a new entry needs exactly one digit, from 1 to 6.
const QStringList& production_types() {
    static const QStringList types{
        QStringLiteral("Subklasse (S1)"),
        QStringLiteral("Subklasse (S2)"),
        QStringLiteral("Subklasse (S3)"),
        QStringLiteral("Subklasse (S4)"),
        QStringLiteral("Subklasse (S5)"),
        QStringLiteral("Subklasse (S6)"),
        QStringLiteral("Accu fabriek  (S3)"),
        QStringLiteral("Alcoholdestillatie  (S4)"),
        QStringLiteral("Aluminiumbewerking  (S3)"),
        QStringLiteral("Aluminiumfabriek  (S2)"),
        QStringLiteral("Autofabriek  (S3)"),
        QStringLiteral("Autowerkplaats [garage]  (S2)"),
        QStringLiteral("Azijnfabriek  (S1)"),
        QStringLiteral("Bitumenbewerking  (S4)"),
        QStringLiteral("Boekbinderij  (S3)"),
        QStringLiteral("Bootswerf  (S4)"),
        QStringLiteral("Brouwerij  (S1)"),
        QStringLiteral("Cacaobewerking  (S2)"),
        QStringLiteral("Cellulosefabriek  (S6)"),
        QStringLiteral("Chocoladefabriek  (S2)"),
        QStringLiteral("Confectiefabriek  (S3)"),
        QStringLiteral("Conservenfabriek  (S1)"),
        QStringLiteral("Cosmeticafabriek  (S6)"),
        QStringLiteral("Deurenfabriek [aluminium]   (S2)"),
        QStringLiteral("Deurenfabriek [hout/kunststof]   (S3)"),
        QStringLiteral("Drukkerij   (S3)"),
        QStringLiteral("Edelsteenbewerking   (S1)"),
        QStringLiteral("Electr.huishoudapp.fabriek   (S3)"),
        QStringLiteral("Electronica fabriek   (S3)"),
        QStringLiteral("Fietsfabriek   (S2)"),
        QStringLiteral("Filmstudio  (S4)"),
        QStringLiteral("Fotomateriaalfabriek   (S2)"),
        QStringLiteral("Gedroogde levensmiddelenfabriek   (S3)"),
        QStringLiteral("Geneesmiddelenfabriek   (S2)"),
        QStringLiteral("Glasfabriek   (S2)"),
        QStringLiteral("Houtbewerkingsbedrijf   (S3)"),
        QStringLiteral("Houtwolfabriek   (S6)"),
        QStringLiteral("Jutebewerking   (S4)"),
        QStringLiteral("Kabelfabriek  (S3)"),
        QStringLiteral("Kartonfabriek  (S3)"),
        QStringLiteral("Katoenbewerking   (S4)"),
        QStringLiteral("Keramiekfabriek  (S1)"),
        QStringLiteral("Kleding reiniging [chemisch]  (S4)"),
        QStringLiteral("Kleding wasserij   (S2)"),
        QStringLiteral("Klokkenfabriek   (S2)"),
        QStringLiteral("Koelkastenfabriek   (S2)"),
        QStringLiteral("Koffiebewerking   (S2)"),
        QStringLiteral("Kozijnfabriek [aluminium]   (S2)"),
        QStringLiteral("Kozijnfabriek [hout]   (S3)"),
        QStringLiteral("Kunstmestfabriek   (S2)"),
        QStringLiteral("Kunstrubberfabriek   (S4)"),
        QStringLiteral("Kunststofbewerking [geen schuim]  (S3)"),
        QStringLiteral("Kunststoffabriek [geen schuim]   (S3)"),
        QStringLiteral("Kunststoffabriek, schuim   (S5)"),
        QStringLiteral("Laboratorium, chemisch   (S4)"),
        QStringLiteral("Laboratorium, fysisch   (S2)"),
        QStringLiteral("Leerbewerking   (S2)"),
        QStringLiteral("Lijmfabriek   (S5)"),
        QStringLiteral("Linoleumfabriek   (S4)"),
        QStringLiteral("Luciferfabriek   (S4)"),
        QStringLiteral("Machinefabriek   (S2)"),
        QStringLiteral("Machinefabriek, electr.app.   (S3)"),
        QStringLiteral("Mandenmakerij   (S2)"),
        QStringLiteral("Matrassenfabriek [met schuim]   (S5)"),
        QStringLiteral("Matrassenfabriek [zonder schuim]   (S3)"),
        QStringLiteral("Meelfabriek   (S2)"),
        QStringLiteral("Melkpoederfabriek   (S2)"),
        QStringLiteral("Metaalbewerking [licht metaal]   (S2)"),
        QStringLiteral("Meubelfabriek [met schuim]   (S3)"),
        QStringLiteral("Meubelfabriek [zonder schuim]  (S3)"),
        QStringLiteral("Motorfietsenfabriek   (S2)"),
        QStringLiteral("Naaiatelier   (S2)"),
        QStringLiteral("Olieverwerking [restolie]   (S3)"),
        QStringLiteral("Ontwikkelcentrale [foto/film]   (S2)"),
        QStringLiteral("Oplosmiddelenfabriek [destillatie]   (S4)"),
        QStringLiteral("Papierfabriek   (S3)"),
        QStringLiteral("Papier-recycling   (S2)"),
        QStringLiteral("Parketfabriek  (S3)"),
        QStringLiteral("Pelsbewerking   (S2)"),
        QStringLiteral("Platenindustrie   (S2)"),
        QStringLiteral("Rubberfabriek   (S3)"),
        QStringLiteral("Schoenfabriek   (S3)"),
        QStringLiteral("Slachthuis   (S1)"),
        QStringLiteral("Sleurhuttenfabriek   (S4)"),
        QStringLiteral("Spinnerij   (S3)"),
        QStringLiteral("Spuitgieterij [metaal]   (S1)"),
        QStringLiteral("Spuitgietfabriek [kunststof]   (S2)"),
        QStringLiteral("Suikerfabriek   (S3)"),
        QStringLiteral("Tabaksfabriek   (S2)"),
        QStringLiteral("Tapijtfabriek [met schuim]   (S4)"),
        QStringLiteral("Tapijtfabriek [zonder schuim]   (S3)"),
        QStringLiteral("Tegelfabriek [steen/dakpan]   (S1)"),
        QStringLiteral("Textielbewerking   (S3)"),
        QStringLiteral("Transformaterfabriek  (S2)"),
        QStringLiteral("Treinstelfabriek  (S3)"),
        QStringLiteral("Veevoederfabriek  (S4)"),
        QStringLiteral("Verffabriek  (S4)"),
        QStringLiteral("Verfspuiterij  (S4)"),
        QStringLiteral("Vliegtuigfabriek  (S5)"),
        QStringLiteral("Voedingsmiddelenfabriek  (S3)"),
        QStringLiteral("Vulcaniseerbedrijf  (S3)"),
        QStringLiteral("Wapenfabriek  (S2)"),
        QStringLiteral("Wasmachinefabriek  (S2)"),
        QStringLiteral("Wasmiddelenfabriek  (S2)"),
        QStringLiteral("Weverij  (S3)"),
        QStringLiteral("Zeepfabriek  (S3)"),
        QStringLiteral("Zijde fabriek [natuur- en kunst-]  (S3)"),
        QStringLiteral("Zoetwarenfabriek  (S2)"),
        QStringLiteral("Zuivelfabriek  (S1)"),
    };
    return types;
}

// Entry i holds class i + 1. The digit in a caption becomes part of the fire type text, where
// fire_type_ok uses it to find the storage class.
const std::array<StorageClass, 4>& goods_classes() {
    static const std::array<StorageClass, 4> classes{{
        {QStringLiteral("G1"),
         {QStringLiteral("NEN 6064, onbrandbaar óf"),
          QStringLiteral("NEN 6065, klasse 2 of beter, óf"),
          QStringLiteral("Voedingsmiddelen in blik/glas")}},
        {QStringLiteral("G2"),
         {QStringLiteral("NEN 6065 klasse 3, én"), QStringLiteral("schuimpercentage < 5%")}},
        {QStringLiteral("G3"),
         {QStringLiteral("NEN 6065 klasse 4 of beter, óf"),
          QStringLiteral("5% < schuimpercentage < 15%")}},
        {QStringLiteral("G4"),
         {QStringLiteral("NEN 6065, klasse 5 of beter, óf"),
          QStringLiteral("schuimpercentage > 15%")}},
    }};
    return classes;
}

const std::array<StorageClass, 4>& packaging_classes() {
    // Built once, on the first call, from a copy of the goods classes, so the edits below leave
    // goods_classes() as it is.
    static const std::array<StorageClass, 4> classes = [] {
        std::array<StorageClass, 4> v = goods_classes();
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i].caption = QStringLiteral("V%1").arg(i + 1);
        v[0].lines.removeLast(); // packaging cannot be food in tins
        return v;
    }();
    return classes;
}

QString foam_definition() {
    return QStringLiteral("Definitie schuim: kunststof met een massadichtheid < 50 kg/m3, én "
                          "brandgedrag NEN 6065, klasse 4 of slechter");
}

// Tests parts of the text, so it accepts the full list entry as well as the shorter text in the
// grid. Offices, shops and a low fire load match nothing and ask for no extra field.
FieldVisibility velden_zichtbaar(const QString& function_text) {
    if (function_text.contains(QStringLiteral("Productie")))
        return {true, false, false, false};
    if (function_text.contains(QStringLiteral("Opslag")))
        return {false, true, true, true};
    if (function_text.contains(QStringLiteral("Normale vuurlast")))
        return {false, true, false, false};
    return {};
}

// Reads back what fire_type_ok wrote: pick_value holds the fire type and pick_value2 the
// description. With an empty description only the function is set; height, production and classes
// stay as they were, even for storage.
void open_fields(FireTypeFields& fields, const PickValues& values) {
    const QString& type = values.pick_value;
    const QString& description = values.pick_value2;
    if (type.isEmpty()) {
        fields.function = 0;
    } else {
        // The grid text may carry class captions, as in "Opslagfunctie G2 V3", which no list entry
        // contains. It is therefore cut down to a word from the entry; other texts, such as
        // "Winkel", are searched as they stand.
        QString search = type;
        if (type.contains(QStringLiteral("Opslagfunctie")))
            search = QStringLiteral("Opslagfunctie");
        else if (type.contains(QStringLiteral("Productie")))
            search = QStringLiteral("Productiefunctie");
        else if (type.contains(QStringLiteral("Kantoor")))
            search = QStringLiteral("Kantoor");
        else if (type.contains(QStringLiteral("Normale vuurlast")))
            search = QStringLiteral("Normale");
        else if (type.contains(QStringLiteral("Lage vuurlast")))
            search = QStringLiteral("Lage");
        const QStringList& functions = fire_functions();
        for (qsizetype i = 0; i < functions.size(); ++i) {
            // The first match wins; without a match the earlier function stays selected.
            if (functions[i].contains(search)) {
                fields.function = static_cast<int>(i);
                break;
            }
        }
    }
    if (description.isEmpty())
        return;
    // The number is the part before the unit that fire_type_ok appends. Descriptions without this
    // unit, such as a production type or "----", leave the height alone.
    const qsizetype unit = description.indexOf(QStringLiteral(" m stapelhoogte"));
    if (unit >= 0)
        fields.storage_height = description.left(unit + 1);
    if (type.contains(QStringLiteral("Productiefunctie"))) {
        const QStringList& types = production_types();
        for (qsizetype i = 0; i < types.size(); ++i) {
            if (types[i].contains(description)) {
                fields.production = static_cast<int>(i);
                break;
            }
        }
    }
    // For "Opslagfunctie G2 V3" the loops set goods to 2 and packaging to 3. A caption that is
    // absent leaves its field unchanged.
    if (type.contains(QStringLiteral("Opslagfunctie"))) {
        // Radio buttons: of the captions found, the one checked last stays checked.
        for (int n = 4; n >= 1; --n)
            if (type.contains(goods_classes()[static_cast<std::size_t>(n - 1)].caption))
                fields.goods = n;
        for (int n = 4; n >= 1; --n)
            if (type.contains(packaging_classes()[static_cast<std::size_t>(n - 1)].caption))
                fields.packaging = n;
    }
}

// The function text settles the time constant and height limit first, then the height gives the
// power density where one is asked for, and a production type looks up its own row last. For
// storage, goods and packaging must be 1 to 4, since they index the class arrays without a check.
std::variant<FireTypeResult, QString> fire_type_ok(const FireTypeFields& fields, QChar separator) {
    const QStringList& functions = fire_functions();
    // value() gives an empty text for an index outside the list; nothing below then matches, and
    // the result keeps its zeros and "----".
    const QString entry = functions.value(fields.function);
    QString text = function_text(entry);
    FireTypeResult result;
    // Stays for functions with neither height nor production type: offices, shops and a low fire
    // load.
    result.description = QStringLiteral("----");
    double max_height = 0.0;

    if (text == QStringLiteral("Opslagfunctie")) {
        text +=
            QLatin1Char(' ') + goods_classes()[static_cast<std::size_t>(fields.goods - 1)].caption;
        text += QLatin1Char(' ') +
                packaging_classes()[static_cast<std::size_t>(fields.packaging - 1)].caption;
        // Counting down and stopping at the first hit lets the higher class of goods and packaging
        // decide. With G2 and V3 the digit 3 is found first, giving a time constant of 150 and a
        // limit of 5 m. This needs a text without other digits.
        for (int storage_class = 4; storage_class >= 1; --storage_class) {
            if (text.contains(QChar(u'0' + storage_class))) {
                const Derived& row = storage_table[static_cast<std::size_t>(storage_class)];
                result.time_constant = row.time_constant;
                max_height = row.max_height;
                break;
            }
        }
    }
    if (text == QStringLiteral("Kantoor")) {
        result.time_constant = 300;
        result.power_density = 300;
    } else if (text == QStringLiteral("Winkel")) {
        result.time_constant = 150;
        result.power_density = 500;
    } else if (text.contains(QStringLiteral("Lage vuurlast"))) {
        result.time_constant = 600;
        result.power_density = 200;
    } else if (text.contains(QStringLiteral("Normale vuurlast"))) {
        result.time_constant = 150;
        max_height = 3.0;
    }
    result.fire_type = text;

    // max_height must be settled before this point; left at 0 it would let no height through.
    if (velden_zichtbaar(entry).storage_height) {
        double h = 0.0;
        if (!try_strict_to_double(fields.storage_height, separator, h))
            return QStringLiteral("Waarde voor stapelhoogte is niet correct");
        if (h > max_height + height_tolerance)
            return height_message(
                QStringLiteral("Stapelhoogte is groter dan de maximale stapelhoogte ( = "),
                max_height, separator);
        if (h < min_storage_height - height_tolerance)
            return height_message(
                QStringLiteral("Stapelhoogte is kleiner dan de minimale stapelhoogte ( = "),
                min_storage_height, separator);
        // open_fields looks for this exact unit text to recover the height.
        result.description = format_fixed(h, 2, separator) + QStringLiteral(" m stapelhoogte");
        // Below 1 m a normal fire load keeps a floor of 500, the value that 1 m gives. Storage has
        // no such floor: 0.25 m gives 125.
        result.power_density =
            text.contains(QStringLiteral("Normale")) && h < 1.0 ? 500 : power_from_height(h);
    }

    if (text.contains(QStringLiteral("Productiefunctie"))) {
        result.description = production_types().value(fields.production);
        // Every type has one digit; were there more, the lowest would decide.
        for (int subclass = 6; subclass >= 1; --subclass) {
            // "Brouwerij  (S1)" matches at 1 and gives a time constant of 600 and a power density
            // of 400. Row 0 of the table is a filler, so that the subclass itself is the index.
            if (result.description.contains(QChar(u'0' + subclass))) {
                const Derived& row = production_table[static_cast<std::size_t>(subclass)];
                result.time_constant = row.time_constant;
                result.power_density = row.power_density;
            }
        }
    }
    return result;
}

} // namespace quarvelix
