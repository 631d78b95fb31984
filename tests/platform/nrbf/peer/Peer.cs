// The reference peer for the save files: a small program that writes and reads the wallet and
// roster files with the runtime's own BinaryFormatter, so the game's codec can be checked
// against it byte for byte. The record classes below mirror the game's save records; the
// assembly's name is part of every file, so the checks build this source as "Fightdeck"
// (the game's library name) and again under other names.
//
//   peer write-wallet OUT GOLD ENERGY
//   peer write-roster OUT JSON_FILE [--share-strings]
//   peer write JSON_FILE OUT [--share-strings]     same JSON shapes as the save tool
//   peer show FILE [--strict]                      one JSON object on stdout
//   peer library                                   this build's full library name
//   peer bench N ITER                              BinaryFormatter timings for N records
//
// A roster JSON may give "capacity" and "version"; the list is then built with real List
// operations until it has them (see BuildList). Without them the list is grown by appending
// one record at a time, as the game does. "show" accepts any library name unless --strict.
// Exit codes: 0 done, 1 bad input or unreadable file, 2 usage.

using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public class GameCurrency {
    public int gold;
    public int energy;
}

[Serializable]
public class CharacterList {
    public List<Characters> characterList;
}

[Serializable]
public class Characters {
    public string characterName;
    public int lifePoints;
    public int currentLevel;
    public int maxLevel;
    public float currentXP;
    public float XPForNextLevel;
    public int fuseLevel;
    public int overall;
    public int energyNeededToFuse;
    public int maxAttack;
    public int maxToughness;
    public int maxHP;
    public int maxSpecialAttackPower;
    public int goldNeededToUpgradeAttack;
    public int goldNeededToUpgradeSpecialAttack;
    public int goldNeededToUpgradeToughness;
    public int goldNeededToUpgradeHP;
    public int attackOffset;
    public int specialAttackOffset;
    public int toughnessOffset;
    public int healthOffset;
}

public class PeerError : Exception {
    public PeerError(string message) : base(message) {}
}

// JSON values: Dictionary kept in insertion order via a key list, List<object>, string,
// JsonNumber (the literal text), bool, null.
public class JsonNumber {
    public readonly string Text;
    public JsonNumber(string text) { Text = text; }
}

public class JsonObject {
    public readonly List<string> Keys = new List<string>();
    public readonly Dictionary<string, object> Values = new Dictionary<string, object>();
}

public class JsonParser {
    readonly string s;
    int p;

    JsonParser(string text) { s = text; }

    public static object Parse(string text) {
        var parser = new JsonParser(text);
        parser.Space();
        object v = parser.Value(0);
        parser.Space();
        if (parser.p != parser.s.Length) throw parser.Fail("end of input");
        return v;
    }

    PeerError Fail(string expected) {
        string found = p < s.Length ? "'" + s[p] + "'" : "end of input";
        return new PeerError("JSON: expected " + expected + " at character " + p + ", found " + found);
    }

    void Space() {
        while (p < s.Length && (s[p] == ' ' || s[p] == '\t' || s[p] == '\n' || s[p] == '\r')) p++;
    }

    void Expect(char c) {
        if (p >= s.Length || s[p] != c) throw Fail("'" + c + "'");
        p++;
    }

    object Value(int depth) {
        if (depth > 64) throw Fail("less nesting");
        if (p >= s.Length) throw Fail("a value");
        char c = s[p];
        if (c == '{') return Object(depth);
        if (c == '[') return Array(depth);
        if (c == '"') return String();
        if (c == '-' || (c >= '0' && c <= '9')) return Number();
        if (Literal("true")) return true;
        if (Literal("false")) return false;
        if (Literal("null")) return null;
        throw Fail("a value");
    }

    bool Literal(string word) {
        if (string.CompareOrdinal(s, p, word, 0, word.Length) != 0) return false;
        p += word.Length;
        return true;
    }

    JsonObject Object(int depth) {
        var o = new JsonObject();
        Expect('{');
        Space();
        if (p < s.Length && s[p] == '}') { p++; return o; }
        while (true) {
            Space();
            string key = String();
            Space();
            Expect(':');
            Space();
            object v = Value(depth + 1);
            if (o.Values.ContainsKey(key)) throw new PeerError("JSON: member \"" + key + "\" given twice");
            o.Keys.Add(key);
            o.Values[key] = v;
            Space();
            if (p < s.Length && s[p] == ',') { p++; continue; }
            Expect('}');
            return o;
        }
    }

    List<object> Array(int depth) {
        var a = new List<object>();
        Expect('[');
        Space();
        if (p < s.Length && s[p] == ']') { p++; return a; }
        while (true) {
            Space();
            a.Add(Value(depth + 1));
            Space();
            if (p < s.Length && s[p] == ',') { p++; continue; }
            Expect(']');
            return a;
        }
    }

    string String() {
        Expect('"');
        var b = new StringBuilder();
        while (true) {
            if (p >= s.Length) throw Fail("'\"'");
            char c = s[p++];
            if (c == '"') return b.ToString();
            if (c < 0x20) throw Fail("an escaped control character");
            if (c != '\\') { b.Append(c); continue; }
            if (p >= s.Length) throw Fail("an escape");
            char e = s[p++];
            switch (e) {
                case '"': b.Append('"'); break;
                case '\\': b.Append('\\'); break;
                case '/': b.Append('/'); break;
                case 'b': b.Append('\b'); break;
                case 'f': b.Append('\f'); break;
                case 'n': b.Append('\n'); break;
                case 'r': b.Append('\r'); break;
                case 't': b.Append('\t'); break;
                case 'u':
                    if (p + 4 > s.Length) throw Fail("four hex digits");
                    int code;
                    if (!int.TryParse(s.Substring(p, 4), NumberStyles.AllowHexSpecifier,
                                      CultureInfo.InvariantCulture, out code))
                        throw Fail("four hex digits");
                    p += 4;
                    b.Append((char)code);
                    break;
                default: p--; throw Fail("an escape");
            }
        }
    }

    JsonNumber Number() {
        int start = p;
        if (s[p] == '-') p++;
        int digits = p;
        while (p < s.Length && s[p] >= '0' && s[p] <= '9') p++;
        if (p == digits) throw Fail("a digit");
        if (p < s.Length && s[p] == '.') {
            p++;
            int frac = p;
            while (p < s.Length && s[p] >= '0' && s[p] <= '9') p++;
            if (p == frac) throw Fail("a digit");
        }
        if (p < s.Length && (s[p] == 'e' || s[p] == 'E')) {
            p++;
            if (p < s.Length && (s[p] == '+' || s[p] == '-')) p++;
            int exp = p;
            while (p < s.Length && s[p] >= '0' && s[p] <= '9') p++;
            if (p == exp) throw Fail("a digit");
        }
        return new JsonNumber(s.Substring(start, p - start));
    }
}

// Prints JSON the way the save tool does: compact, members in order, floats in their
// shortest round-trip form.
public class JsonWriter {
    readonly StringBuilder b = new StringBuilder();
    bool first = true;

    public override string ToString() { return b.ToString(); }

    void Sep() {
        if (!first) b.Append(',');
        first = false;
    }

    public void Open(char c) { Sep(); b.Append(c); first = true; }
    public void Close(char c) { b.Append(c); first = false; }

    public void Key(string k) {
        Sep();
        Str(k);
        b.Append(':');
        first = true;
    }

    public void Int(string k, int v) { Key(k); b.Append(v.ToString(CultureInfo.InvariantCulture)); first = false; }
    // JSON has no NaN or infinities; like the save tool, they are the strings "NaN",
    // "Infinity" and "-Infinity".
    public void Float(string k, float v) {
        if (float.IsNaN(v)) String(k, "NaN");
        else if (float.IsInfinity(v)) String(k, v > 0 ? "Infinity" : "-Infinity");
        else { Key(k); b.Append(FloatText(v)); first = false; }
    }

    public void String(string k, string v) {
        Key(k);
        if (v == null) b.Append("null");
        else Str(v);
        first = false;
    }

    void Str(string v) {
        b.Append('"');
        foreach (char c in v) {
            switch (c) {
                case '"': b.Append("\\\""); break;
                case '\\': b.Append("\\\\"); break;
                case '\b': b.Append("\\b"); break;
                case '\f': b.Append("\\f"); break;
                case '\n': b.Append("\\n"); break;
                case '\r': b.Append("\\r"); break;
                case '\t': b.Append("\\t"); break;
                default:
                    if (c < 0x20) b.Append("\\u").Append(((int)c).ToString("x4"));
                    else b.Append(c);
                    break;
            }
        }
        b.Append('"');
    }

    // The shortest decimal text that reads back as the same float, written like the save tool
    // writes it: the fewest digits, then fixed or scientific notation, whichever is shorter
    // (fixed on a tie). The runtime's "R" format is not always the shortest and drops the
    // sign of -0, so this searches the precisions itself.
    public static string FloatText(float v) {
        if (float.IsNaN(v) || float.IsInfinity(v)) throw new PeerError("no number for " + v);
        int bits = BitConverter.ToInt32(BitConverter.GetBytes(v), 0);
        string sign = bits < 0 ? "-" : "";
        // -0 keeps a fraction so that JSON readers take it as a float and keep its sign.
        if (v == 0) return bits < 0 ? "-0.0" : "0";
        string e9 = "";
        for (int precision = 1; precision <= 9; precision++) {
            e9 = Math.Abs(v).ToString("E" + (precision - 1), CultureInfo.InvariantCulture);
            float back;
            if (float.TryParse(sign + e9, NumberStyles.Float, CultureInfo.InvariantCulture, out back) &&
                BitConverter.ToInt32(BitConverter.GetBytes(back), 0) == bits)
                break;
        }
        // e9 is "d.dddE+xxx": split it into the digits and the decimal exponent.
        int e = e9.IndexOf('E');
        string digits = e9.Substring(0, e).Replace(".", "").TrimEnd('0');
        if (digits.Length == 0) digits = "0";
        int exp = int.Parse(e9.Substring(e + 1), NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture);
        string sci = digits.Substring(0, 1) + (digits.Length > 1 ? "." + digits.Substring(1) : "") +
                     "e" + (exp < 0 ? "-" : "+") + Math.Abs(exp).ToString("00", CultureInfo.InvariantCulture);
        string fix;
        int point = exp + 1;  // digits before the decimal point
        if (point <= 0) fix = "0." + new string('0', -point) + digits;
        else if (point >= digits.Length) fix = digits + new string('0', point - digits.Length);
        else fix = digits.Substring(0, point) + "." + digits.Substring(point);
        return sign + (fix.Length <= sci.Length ? fix : sci);
    }
}

// Lets "show" read files written under any library name: the three record classes and the list
// are matched by class name only, as the game's reader does.
public class AnyLibraryBinder : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) {
        if (typeName == "GameCurrency") return typeof(GameCurrency);
        if (typeName == "CharacterList") return typeof(CharacterList);
        if (typeName == "Characters") return typeof(Characters);
        if (typeName.StartsWith("System.Collections.Generic.List`1[[Characters,", StringComparison.Ordinal))
            return typeof(List<Characters>);
        return null;
    }
}

public static class Peer {
    static readonly string[] IntMembers = {
        "lifePoints", "currentLevel", "maxLevel", null, null, "fuseLevel", "overall",
        "energyNeededToFuse", "maxAttack", "maxToughness", "maxHP", "maxSpecialAttackPower",
        "goldNeededToUpgradeAttack", "goldNeededToUpgradeSpecialAttack",
        "goldNeededToUpgradeToughness", "goldNeededToUpgradeHP", "attackOffset",
        "specialAttackOffset", "toughnessOffset", "healthOffset"};

    // Member names of Characters in declaration order, taken from the class itself so the JSON
    // and the file cannot disagree.
    static FieldInfo[] CharacterFields() {
        var fields = new List<FieldInfo>();
        foreach (string name in MemberNames()) fields.Add(typeof(Characters).GetField(name));
        return fields.ToArray();
    }

    static string[] MemberNames() {
        var names = new List<string> { "characterName" };
        for (int i = 0; i < IntMembers.Length; i++) {
            if (i == 3) names.Add("currentXP");
            else if (i == 4) names.Add("XPForNextLevel");
            else names.Add(IntMembers[i]);
        }
        return names.ToArray();
    }

    static FieldInfo VersionField() {
        return typeof(List<Characters>).GetField("_version", BindingFlags.NonPublic | BindingFlags.Instance);
    }

    public static int Main(string[] args) {
        try {
            return Run(args);
        } catch (PeerError e) {
            Console.Error.WriteLine(e.Message);
            return 1;
        } catch (SerializationException e) {
            Console.Error.WriteLine("unreadable save file: " + e.Message);
            return 1;
        } catch (IOException e) {
            Console.Error.WriteLine(e.Message);
            return 1;
        } catch (Exception e) {
            // The runtime's own reader fails in other ways too (an array too large to
            // allocate, a bad cast inside the graph): still one line and exit 1.
            Console.Error.WriteLine("peer: " + e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }

    static int Usage() {
        Console.Error.WriteLine(
            "usage: peer write-wallet OUT GOLD ENERGY | write-roster OUT JSON [--share-strings] | " +
            "write JSON OUT [--share-strings] | show FILE [--strict] | library | bench N ITER");
        return 2;
    }

    static int Run(string[] args) {
        if (args.Length == 0) return Usage();
        var rest = new List<string>(args);
        rest.RemoveAt(0);
        bool share = rest.Remove("--share-strings");
        bool strict = rest.Remove("--strict");
        switch (args[0]) {
            case "write-wallet":
                if (rest.Count != 3 || share || strict) return Usage();
                var wallet = new GameCurrency { gold = ParseInt(rest[1], "GOLD"), energy = ParseInt(rest[2], "ENERGY") };
                Save(rest[0], wallet);
                return 0;
            case "write-roster":
                if (rest.Count != 2 || strict) return Usage();
                Save(rest[0], RosterFromJson(ReadJsonObject(rest[1]), share));
                return 0;
            case "write":
                if (rest.Count != 2 || strict) return Usage();
                Save(rest[1], FromJson(ReadJsonObject(rest[0]), share));
                return 0;
            case "show":
                if (rest.Count != 1 || share) return Usage();
                Console.WriteLine(Show(Load(rest[0], strict)));
                return 0;
            case "library":
                if (rest.Count != 0 || share || strict) return Usage();
                Console.WriteLine(typeof(Characters).Assembly.FullName);
                return 0;
            case "bench":
                if (rest.Count != 2 || share || strict) return Usage();
                Bench(ParseInt(rest[0], "N"), ParseInt(rest[1], "ITER"));
                return 0;
            default:
                return Usage();
        }
    }

    static int ParseInt(string text, string what) {
        int v;
        if (!int.TryParse(text, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out v))
            throw new PeerError(what + ": not an int32: " + text);
        return v;
    }

    static void Save(string path, object root) {
        var bytes = new MemoryStream();
        new BinaryFormatter().Serialize(bytes, root);
        File.WriteAllBytes(path, bytes.ToArray());
    }

    static object Load(string path, bool strict) {
        var f = new BinaryFormatter();
        if (!strict) f.Binder = new AnyLibraryBinder();
        using (var s = File.OpenRead(path)) return f.Deserialize(s);
    }

    static JsonObject ReadJsonObject(string path) {
        var o = JsonParser.Parse(File.ReadAllText(path, new UTF8Encoding(false, true))) as JsonObject;
        if (o == null) throw new PeerError(path + ": expected a JSON object");
        return o;
    }

    static object FromJson(JsonObject o, bool share) {
        object type;
        o.Values.TryGetValue("type", out type);
        if ("GameCurrency".Equals(type)) {
            CheckMembers(o, new[] { "type", "gold", "energy" }, new string[0]);
            return new GameCurrency { gold = Int(o, "gold"), energy = Int(o, "energy") };
        }
        if ("CharacterList".Equals(type)) return RosterFromJson(o, share);
        throw new PeerError("JSON: \"type\" must be \"GameCurrency\" or \"CharacterList\"");
    }

    static void CheckMembers(JsonObject o, string[] required, string[] optional) {
        var allowed = new List<string>(required);
        allowed.AddRange(optional);
        foreach (string k in o.Keys)
            if (!allowed.Contains(k)) throw new PeerError("JSON: unexpected member \"" + k + "\"");
        foreach (string k in required)
            if (!o.Values.ContainsKey(k)) throw new PeerError("JSON: missing member \"" + k + "\"");
    }

    static int Int(JsonObject o, string key) {
        var n = o.Values[key] as JsonNumber;
        long v;
        if (n == null || !long.TryParse(n.Text, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out v) ||
            v < int.MinValue || v > int.MaxValue)
            throw new PeerError("JSON: \"" + key + "\" must be an int32");
        return (int)v;
    }

    static float Float(JsonObject o, string key) {
        object given = o.Values[key];
        if ("NaN".Equals(given)) return float.NaN;
        if ("Infinity".Equals(given)) return float.PositiveInfinity;
        if ("-Infinity".Equals(given)) return float.NegativeInfinity;
        var n = given as JsonNumber;
        float v;
        if (n == null || !float.TryParse(n.Text, NumberStyles.Float, CultureInfo.InvariantCulture, out v))
            throw new PeerError("JSON: \"" + key + "\" must be a float32");
        // The runtime reads "-0" as +0; the sign is part of the value we write.
        if (v == 0 && n.Text.StartsWith("-", StringComparison.Ordinal))
            v = BitConverter.ToSingle(BitConverter.GetBytes(int.MinValue), 0);
        return v;
    }

    static CharacterList RosterFromJson(JsonObject o, bool share) {
        CheckMembers(o, new[] { "type", "characters" }, new[] { "capacity", "version" });
        if (!"CharacterList".Equals(o.Values["type"])) throw new PeerError("JSON: \"type\" must be \"CharacterList\"");
        var items = o.Values["characters"] as List<object>;
        if (items == null) throw new PeerError("JSON: \"characters\" must be an array");
        var names = MemberNames();
        var fields = CharacterFields();
        // Equal names become one string object when sharing, so the file holds a reference.
        var pool = new Dictionary<string, string>();
        var records = new List<Characters>();
        foreach (object item in items) {
            var r = item as JsonObject;
            if (r == null) throw new PeerError("JSON: every character must be an object");
            CheckMembers(r, names, new string[0]);
            var c = new Characters();
            object name = r.Values["characterName"];
            if (name != null && !(name is string)) throw new PeerError("JSON: \"characterName\" must be a string or null");
            string s = (string)name;
            if (s != null) {
                // A fresh copy, so that equal names are separate objects unless shared.
                s = new string(s.ToCharArray());
                if (share) {
                    string pooled;
                    if (pool.TryGetValue(s, out pooled)) s = pooled;
                    else pool[s] = s;
                }
            }
            c.characterName = s;
            for (int i = 1; i < fields.Length; i++) {
                if (fields[i].FieldType == typeof(float)) fields[i].SetValue(c, Float(r, names[i]));
                else fields[i].SetValue(c, Int(r, names[i]));
            }
            records.Add(c);
        }
        int? capacity = o.Values.ContainsKey("capacity") ? Int(o, "capacity") : (int?)null;
        int? version = o.Values.ContainsKey("version") ? Int(o, "version") : (int?)null;
        return new CharacterList { characterList = BuildList(records, capacity, version) };
    }

    // Builds the list with ordinary List operations so that its capacity and change counter are
    // ones the runtime really produces. Without a capacity the list grows by appending one
    // record at a time (0, 4, 8, 16, ...); without a version the counter is the count.
    // Reachable: any capacity >= count, any version >= 0 (Add, AddRange and the indexer each
    // count one change; the collection constructor and the Capacity setter count none).
    static List<Characters> BuildList(List<Characters> records, int? capacity, int? version) {
        int n = records.Count;
        int v = version ?? n;
        if (v < 0) throw new PeerError("JSON: \"version\" " + v + " is not reachable by list operations (it would need 2^32 changes)");
        if (capacity.HasValue && capacity.Value < n)
            throw new PeerError("JSON: \"capacity\" " + capacity.Value + " is smaller than the count " + n);
        List<Characters> list;
        if (v == 0) {
            list = new List<Characters>(records);
        } else if (n == 0) {
            list = new List<Characters>();
            for (int i = 0; i < v; i++) list.Clear();
        } else {
            list = new List<Characters>();
            int singles = Math.Min(n, v) - 1;
            for (int i = 0; i < singles; i++) list.Add(records[i]);
            if (singles + 1 == n) list.Add(records[n - 1]);
            else list.AddRange(records.GetRange(singles, n - singles));
            for (int i = n; i < v; i++) list[0] = list[0];
        }
        if (capacity.HasValue) list.Capacity = capacity.Value;
        else if (v != n) list.Capacity = GrownCapacity(n);
        if (list.Count != n || (int)VersionField().GetValue(list) != v ||
            list.Capacity != (capacity ?? GrownCapacity(n)))
            throw new PeerError("internal: the list did not come out as asked");
        return list;
    }

    static int GrownCapacity(int n) {
        int c = 0;
        while (c < n) c = c == 0 ? 4 : c * 2;
        return c;
    }

    static string Show(object root) {
        var w = new JsonWriter();
        var wallet = root as GameCurrency;
        if (wallet != null) {
            w.Open('{');
            w.String("type", "GameCurrency");
            w.Int("gold", wallet.gold);
            w.Int("energy", wallet.energy);
            w.Close('}');
            return w.ToString();
        }
        var roster = root as CharacterList;
        if (roster == null) throw new PeerError("the root object is a " + (root == null ? "null" : root.GetType().AssemblyQualifiedName));
        var list = roster.characterList;
        if (list == null) throw new PeerError("the roster has no list");
        w.Open('{');
        w.String("type", "CharacterList");
        w.Int("capacity", list.Capacity);
        w.Int("version", (int)VersionField().GetValue(list));
        w.Key("characters");
        w.Open('[');
        var names = MemberNames();
        var fields = CharacterFields();
        foreach (Characters c in list) {
            w.Open('{');
            if (c == null) throw new PeerError("the roster holds a null record");
            w.String(names[0], c.characterName);
            for (int i = 1; i < fields.Length; i++) {
                object v = fields[i].GetValue(c);
                if (v is float) w.Float(names[i], (float)v);
                else w.Int(names[i], (int)v);
            }
            w.Close('}');
        }
        w.Close(']');
        w.Close('}');
        return w.ToString();
    }

    // Encodes and decodes a roster of n records (grown by appending, as the game writes it)
    // iter times each, after a short warm-up, and prints one JSON line of nanoseconds per op.
    static void Bench(int n, int iter) {
        if (n < 0 || iter < 1) throw new PeerError("bench: N >= 0 and ITER >= 1");
        var list = new List<Characters>();
        for (int i = 0; i < n; i++)
            list.Add(new Characters {
                lifePoints = 1000 + i, currentLevel = 1 + i % 10, maxLevel = 10, currentXP = 25f * (i % 8),
                XPForNextLevel = 200, fuseLevel = 1 + i % 3, overall = 50 + i % 50, energyNeededToFuse = 10,
                maxAttack = 100, maxToughness = 50, maxHP = 5000, maxSpecialAttackPower = 120,
                goldNeededToUpgradeAttack = 2000, goldNeededToUpgradeSpecialAttack = 2000,
                goldNeededToUpgradeToughness = 4000, goldNeededToUpgradeHP = 8000,
                attackOffset = i % 7, specialAttackOffset = i % 5, toughnessOffset = i % 3 });
        var roster = new CharacterList { characterList = list };
        var f = new BinaryFormatter();
        var buffer = new MemoryStream();
        int warm = iter >= 10 ? 3 : 1;
        for (int i = 0; i < warm; i++) { buffer.SetLength(0); f.Serialize(buffer, roster); }
        var sw = Stopwatch.StartNew();
        for (int i = 0; i < iter; i++) { buffer.SetLength(0); f.Serialize(buffer, roster); }
        double encodeNs = sw.Elapsed.TotalMilliseconds * 1e6 / iter;
        byte[] bytes = buffer.ToArray();
        int count = 0;
        for (int i = 0; i < warm; i++)
            count += ((CharacterList)f.Deserialize(new MemoryStream(bytes, false))).characterList.Count;
        sw.Restart();
        for (int i = 0; i < iter; i++)
            count += ((CharacterList)f.Deserialize(new MemoryStream(bytes, false))).characterList.Count;
        double decodeNs = sw.Elapsed.TotalMilliseconds * 1e6 / iter;
        if (count != n * (warm + iter)) throw new PeerError("bench: decoded the wrong count");
        Console.WriteLine(string.Format(CultureInfo.InvariantCulture,
            "{0}\"records\":{1},\"iterations\":{2},\"bytes\":{3},\"encode_ns\":{4:F1},\"decode_ns\":{5:F1}{6}",
            "{", n, iter, bytes.Length, encodeNs, decodeNs, "}"));
    }
}
