// Checks `verbarium-cli serve --mcp` with the official MCP TypeScript SDK's stdio client: the
// handshake, the tools listed with their schemas, find and translate over the demo bundles, and
// the two kinds of failure (a protocol error, a tool's error result).
//
//   node client.mjs CLI SAMPLES                 the checks; exit status 0 when all pass
//   node client.mjs CLI PATH --transcript FILE  a session over PATH (tools listed, "Open Recent"
//                                               translated to German), every message written to
//                                               FILE
import { writeFileSync, mkdtempSync, rmSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";
import { McpError } from "@modelcontextprotocol/sdk/types.js";

const [cli, path, option, transcriptFile] = process.argv.slice(2);
const transcript = option === "--transcript";
const lines = [];
const log = (direction, message) => lines.push(`${direction} ${JSON.stringify(message)}`);

// A transport that writes down every message both ways.
class LoggedTransport {
    constructor(inner) {
        this.inner = inner;
    }
    async start() {
        this.inner.onmessage = (message, extra) => {
            log("<-", message);
            this.onmessage?.(message, extra);
        };
        this.inner.onerror = (error) => this.onerror?.(error);
        this.inner.onclose = () => this.onclose?.();
        return this.inner.start();
    }
    async send(message, options) {
        log("->", message);
        return this.inner.send(message, options);
    }
    async close() {
        return this.inner.close();
    }
    setProtocolVersion(version) {
        this.inner.setProtocolVersion?.(version);
    }
}

let failures = 0;
const check = (ok, what) => {
    console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
    if (!ok) failures++;
};

// The checks run with preferences of their own; a transcript uses the user's.
const home = transcript ? null : mkdtempSync(join(tmpdir(), "verbarium-mcp-"));
const env = { ...process.env };
if (home) {
    Object.assign(env, {
        HOME: home,
        XDG_CONFIG_HOME: join(home, ".config"),
        XDG_CACHE_HOME: join(home, ".cache"),
    });
}
const args = ["serve", "--mcp", ...(transcript ? [] : ["--no-cache"]), path];
const transport = new LoggedTransport(
    new StdioClientTransport({ command: cli, args, env, stderr: "inherit" }),
);
const client = new Client({ name: "verbarium-test", version: "1.0.0" });

try {
    await client.connect(transport);
    check(client.getServerVersion()?.name === "verbarium", "initialize names the server");
    check(!!client.getServerCapabilities()?.tools, "the server offers tools");

    const { tools } = await client.listTools();
    const names = tools.map((t) => t.name).sort();
    check(
        JSON.stringify(names) ===
            JSON.stringify(["find", "languages", "sources", "translate", "translations"]),
        `tools listed: ${names.join(", ")}`,
    );
    check(
        tools.every((t) => t.inputSchema?.type === "object"),
        "every tool has an input schema",
    );
    const translateTool = tools.find((t) => t.name === "translate");
    check(
        JSON.stringify(translateTool?.inputSchema?.required) === JSON.stringify(["text"]),
        "translate requires text",
    );

    const translated = await client.callTool({
        name: "translate",
        arguments: { text: "Open Recent", targets: ["de"], wait: true },
    });
    const german = (translated.structuredContent?.results ?? []).filter((r) => r.lang === "de");
    if (transcript) {
        console.log(translated.content?.[0]?.text);
        check(german.length > 0, `"Open Recent" in German: ${german.map((r) => r.value).join(", ")}`);
    } else {
        check(!translated.isError, "translate answered");
        check(
            german.length === 1 && german[0].value === "Zuletzt verwendet" &&
                german[0].apps?.[0] === "Quill",
            "translate gives Quill's German wording",
        );
        check(
            translated.content?.[0]?.type === "text" &&
                translated.content[0].text.includes("Zuletzt verwendet"),
            "translate's text content holds the table",
        );

        const found = await client.callTool({
            name: "find",
            arguments: { term: "Save", word: true, app: ["Quill", "Tally"], targets: ["de"] },
        });
        const rows = found.structuredContent?.results ?? [];
        check(
            rows.some((r) => r.app === "Quill" && r.key === "Save" && r.value === "Save") &&
                rows.every((r) => r.app === "Quill" || r.app === "Tally"),
            `find gives the strings of Quill and Tally (${rows.length})`,
        );
        check(found.structuredContent?.total === rows.length, "find says its total");

        const failed = await client.callTool({
            name: "find",
            arguments: { term: "(", regex: true },
        });
        check(failed.isError === true, "a failing search is an error result");

        let protocolError = null;
        try {
            await client.callTool({ name: "read", arguments: { file: "/etc/passwd" } });
        } catch (e) {
            protocolError = e;
        }
        check(
            protocolError instanceof McpError && protocolError.code === -32602,
            "an unknown tool is a protocol error",
        );
        await client.ping();
        check(true, "ping answered");
    }
} catch (e) {
    check(false, `the session failed: ${e?.stack ?? e}`);
} finally {
    await client.close();
    if (home) rmSync(home, { recursive: true, force: true });
}
if (transcript && transcriptFile) {
    const sdk = JSON.parse(
        readFileSync(
            new URL("./node_modules/@modelcontextprotocol/sdk/package.json", import.meta.url),
        ),
    );
    const heading =
        `# ${cli} ${args.join(" ")}\n` +
        `# client: @modelcontextprotocol/sdk ${sdk.version} (Client over StdioClientTransport)\n` +
        `# -> client to server, <- server to client, one JSON-RPC message a line\n`;
    writeFileSync(transcriptFile, heading + lines.join("\n") + "\n");
}
process.exit(failures ? 1 : 0);
