/*
 * Holds the table that keeps ordinary words from being reported by the rude-word search. EntryIn
 * asks Spares once a piece turns out to contain an entry, and Spares looks here for the whole
 * word, then for the word with one regular ending taken off. A word therefore belongs here only if
 * it contains an entry, as "saltwater" contains "twat" and "swank" contains "wank". Being a hash
 * set, it gives the order of the words no meaning; the alphabetical order only helps the reader.
 */
#include "editor/BadWordDetector.h"

// Ordinary words that hold an entry, each with the regular endings that
// Spares() adds. Written as Normalise() leaves them (lower case, accents
// folded). Checked against a large English word list by the rude-word tests.
const QSet<QString>& BadWordDetector::Exceptions()
{
    // Lookups are exact, so a word with a capital, an accent or a hyphen would never match. Only
    // one ending is taken off and nothing at the front: "embarrassingly" is listed because without
    // "ly" it is "embarrassing", which is not here, and "underpass" is listed beside "pass". Forms
    // that drop a letter need their own line too, such as "massaging" beside "massage". A new word
    // also spares its forms with each ending, so an entry itself must stay out: with "ass" in the
    // table, "ass" and "asses" would both pass.
    static const QSet<QString> words = {
        "agassi", "agassiz", "amass", "ambassador", "ambassadorial", "ambassadorship", "assad", "assail",
        "assailable", "assailant", "assam", "assamese", "assassin", "assassinate", "assassinating",
        "assassination", "assault", "assay", "assemblage", "assemble", "assembler", "assemblies", "assembling",
        "assembly", "assemblyman", "assemblymen", "assemblywoman", "assemblywomen", "assent", "assert",
        "assertion", "assertive", "assess", "assessment", "assessor", "asset", "asseverate", "asseverating",
        "assiduous", "assign", "assignable", "assignation", "assignment", "assimilate", "assimilating",
        "assimilation", "assisi", "assist", "assistance", "assistant", "assize", "assn", "assoc", "associate",
        "associating", "association", "associative", "assonance", "assort", "assortment", "asst", "assuage",
        "assuaging", "assume", "assuming", "assumption", "assurance", "assure", "assuredly", "assureds",
        "assuring", "assyria", "assyrian", "bass", "basseterre", "bassi", "bassinet", "bassist", "basso",
        "bassoon", "bassoonist", "biassed", "biassing", "bluegrass", "brass", "brassiere", "bypass", "canvass",
        "carcass", "cassandra", "cassatt", "cassava", "casserole", "casseroling", "cassette", "cassia",
        "cassie", "cassino", "cassiopeia", "cassius", "cassock", "chassis", "class", "classic", "classical",
        "classicism", "classicist", "classifiable", "classification", "classified", "classifies", "classify",
        "classiness", "classless", "classmate", "classroom", "compass", "compassion", "compassionate", "crass",
        "crevasse", "cutlass", "declassified", "declassifies", "declassify", "demitasse", "disassemble",
        "disassembling", "disassociate", "disassociating", "dispassionate", "douglass", "embarrass",
        "embarrassingly", "embarrassment", "embassies", "embassy", "encompass", "eyeglass", "fassbinder",
        "fiberglass", "fricassee", "gassed", "gasser", "gasses", "gassier", "gassiest", "gassing", "gassy",
        "glass", "glassful", "glassware", "grass", "grasshopper", "grassland", "harass", "harassment",
        "hassle", "hassling", "hassock", "hourglass", "iguassu", "impassable", "impasse", "impassioned",
        "impassive", "impassivity", "isinglass", "jurassic", "landmass", "lass", "lassa", "lassen", "lassie",
        "lassitude", "lasso", "madrassa", "manasseh", "mass", "massachusetts", "massacre", "massacring",
        "massage", "massaging", "massasoit", "massenet", "masseur", "masseuse", "massey", "massive",
        "maupassant", "mistassini", "molasses", "morass", "nassau", "nasser", "neoclassic", "neoclassical",
        "neoclassicism", "onassis", "outclass", "overpass", "parnassus", "pass", "passable", "passably",
        "passage", "passageway", "passbook", "passe", "passel", "passenger", "passerby", "passersby",
        "passion", "passionate", "passionless", "passive", "passivity", "passkey", "passover", "passport",
        "password", "picasso", "potassium", "reassemble", "reassembling", "reassert", "reassess",
        "reassessment", "reassign", "reassurance", "reassure", "reassuring", "reclassified", "reclassifies",
        "reclassify", "saltwater", "scunthorpe", "sargasso", "sass", "sassafras", "sassanian", "sassoon", "selassie",
        "smartwatch", "spyglass", "subclass", "sunglasses", "surpass", "swank", "tallahassee", "tass",
        "tassel", "tasselled", "tasselling", "teargassed", "teargasses", "teargassing", "trespass", "triassic",
        "unassailable", "unassigned", "unassisted", "unassuming", "unbiassed", "unclassified", "underclass",
        "underclassman", "underclassmen", "underpass", "unembarrassed", "unsurpassed", "upperclassman",
        "upperclassmen", "vassal", "vassalage", "vassar", "videocassette", "wankel", "wassail", "wassermann",
        "weierstrass", "windlass", "wineglass", "witwatersrand", "wristwatch",
    };
    // The set is built on the first call and lives until the program ends, so callers may keep the
    // reference.
    return words;
}
