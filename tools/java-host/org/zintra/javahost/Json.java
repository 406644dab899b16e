// Just enough JSON for the exchange file: objects, arrays, strings, numbers, true, false, null.
package org.zintra.javahost;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * Parsed values are {@code Map<String, Object>} (in file order), {@code List<Object>},
 * {@code String}, {@code Long} (integers), {@code Double}, {@code Boolean} or {@code null}.
 */
final class Json {
    /** What a text that is not JSON raises, with where it went wrong. */
    static final class ParseException extends Exception {
        private static final long serialVersionUID = 1L;

        ParseException(String message, int at) {
            super(message + " at character " + at);
        }
    }

    // Far deeper than any file of ours; deeper nesting is refused instead of overflowing.
    private static final int MAX_DEPTH = 64;

    private final String text;
    private int at;

    private Json(String text) {
        this.text = text;
    }

    static Object parse(String text) throws ParseException {
        Json p = new Json(text);
        Object value = p.value(0);
        p.skipSpace();
        if (p.at != text.length()) throw new ParseException("text after the value", p.at);
        return value;
    }

    private Object value(int depth) throws ParseException {
        if (depth > MAX_DEPTH) throw new ParseException("nested too deeply", at);
        skipSpace();
        if (at >= text.length()) throw new ParseException("value missing", at);
        char c = text.charAt(at);
        switch (c) {
            case '{':
                return object(depth);
            case '[':
                return array(depth);
            case '"':
                return string();
            case 't':
                return word("true", Boolean.TRUE);
            case 'f':
                return word("false", Boolean.FALSE);
            case 'n':
                return word("null", null);
            default:
                return number();
        }
    }

    private Map<String, Object> object(int depth) throws ParseException {
        Map<String, Object> out = new LinkedHashMap<>();
        at++;
        skipSpace();
        if (peek('}')) return out;
        while (true) {
            skipSpace();
            if (at >= text.length() || text.charAt(at) != '"') {
                throw new ParseException("member name expected", at);
            }
            String key = string();
            skipSpace();
            expect(':');
            out.put(key, value(depth + 1));
            skipSpace();
            if (peek('}')) return out;
            expect(',');
        }
    }

    private List<Object> array(int depth) throws ParseException {
        List<Object> out = new ArrayList<>();
        at++;
        skipSpace();
        if (peek(']')) return out;
        while (true) {
            out.add(value(depth + 1));
            skipSpace();
            if (peek(']')) return out;
            expect(',');
        }
    }

    private String string() throws ParseException {
        StringBuilder out = new StringBuilder();
        at++;
        while (at < text.length()) {
            char c = text.charAt(at++);
            if (c == '"') return out.toString();
            if (c < 0x20) throw new ParseException("control character in a string", at - 1);
            if (c != '\\') {
                out.append(c);
                continue;
            }
            if (at >= text.length()) break;
            char e = text.charAt(at++);
            switch (e) {
                case '"': case '\\': case '/': out.append(e); break;
                case 'b': out.append('\b'); break;
                case 'f': out.append('\f'); break;
                case 'n': out.append('\n'); break;
                case 'r': out.append('\r'); break;
                case 't': out.append('\t'); break;
                case 'u':
                    if (at + 4 > text.length()) throw new ParseException("short \\u escape", at);
                    try {
                        out.append((char) Integer.parseInt(text.substring(at, at + 4), 16));
                    } catch (NumberFormatException bad) {
                        throw new ParseException("bad \\u escape", at);
                    }
                    at += 4;
                    break;
                default:
                    throw new ParseException("unknown escape", at - 1);
            }
        }
        throw new ParseException("string not closed", at);
    }

    private Object number() throws ParseException {
        int start = at;
        while (at < text.length() && "+-0123456789.eE".indexOf(text.charAt(at)) >= 0) at++;
        String digits = text.substring(start, at);
        if (digits.isEmpty()) throw new ParseException("unexpected character", start);
        try {
            if (digits.matches("-?\\d+")) return Long.valueOf(digits);
            double d = Double.parseDouble(digits);
            if (Double.isInfinite(d)) throw new NumberFormatException();
            return d;
        } catch (NumberFormatException bad) {
            throw new ParseException("bad number", start);
        }
    }

    private Object word(String word, Object value) throws ParseException {
        if (!text.startsWith(word, at)) throw new ParseException("unexpected word", at);
        at += word.length();
        return value;
    }

    private void skipSpace() {
        while (at < text.length() && " \t\r\n".indexOf(text.charAt(at)) >= 0) at++;
    }

    private boolean peek(char c) {
        if (at < text.length() && text.charAt(at) == c) {
            at++;
            return true;
        }
        return false;
    }

    private void expect(char c) throws ParseException {
        if (!peek(c)) throw new ParseException("'" + c + "' expected", at);
    }

    /** The JSON text of a string, quotes included. */
    static String quote(String s) {
        StringBuilder out = new StringBuilder("\"");
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            switch (c) {
                case '"': out.append("\\\""); break;
                case '\\': out.append("\\\\"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                case '\t': out.append("\\t"); break;
                default:
                    if (c < 0x20) {
                        out.append(String.format("\\u%04x", (int) c));
                    } else {
                        out.append(c);
                    }
            }
        }
        return out.append('"').toString();
    }
}
