import { describe, expect, it } from 'vitest';
import { IncludeGraph, includeNames } from './include-graph';
import { callAt, definitionsOf, navigate, pickerProcedures, referencesFor, signatureHelp, type RequestSources } from './language-queries';
import { apiSource, mergeSources, sourceIdentity, type Source } from './sources';
import { source } from './source-fixture';

const c64 = source('/proj/lib/c64.cbi', 'PROC Flash(colour)\nENDPROC\nCONST BORDER = 53280', 'lib/c64.cbi');
const nes = source('/proj/lib/nes.cbi', 'PROC Flash(colour, times)\nENDPROC\nPROC OnlyNes\nENDPROC', 'lib/nes.cbi');
const util = source('/proj/util.cbi', "INCLUDE 'lib/c64.cbi'\nPROC Helper(a, b, c)\nENDPROC", 'util.cbi');
const main = source(
  '/proj/main.cbs',
  ['@INCLUDE "lib/{target}.cbi"', '@INCLUDE "util.cbi"', 'PROC Main', '  Flash(2)', '  OnlyNes', '  Helper(1, Mix(2, 3), ', 'ENDPROC', '/* PROC Ghost */'].join('\n'),
  'main.cbs',
);
const api = apiSource('/opt/glimby/include/api/all.cbi', '@EXPORT PROC Beep2(pitch)\nPROC Internal\n@EXPORT CONST MAXSPR = 8');

function request(current: Source, target = 'c64', open: Source[] = []): RequestSources {
  return { current, open, project: [c64, nes, util, main], api: [api], values: { target } };
}

describe('include graph', () => {
  it('reads include names of every form and skips masked ones', () => {
    expect(includeNames(source('/x.cbs', '@include "a b.cbi"\n  INCLUDE \'c.cbi\'\nINCLUDE d.cbi;rest\n/* INCLUDE "e.cbi" */'))).toEqual(['a b.cbi', 'c.cbi', 'd.cbi']);
  });

  it('fills {target} for direct includes and lets it match any segment for possible ones', () => {
    const graph = new IncludeGraph(mergeSources([main, c64, nes, util]), { target: 'c64' });
    const names = (list: Source[]) => list.map((s) => s.name);
    expect(names(graph.definitionSources(main))).toEqual(['main.cbs', 'c64.cbi', 'util.cbi']);
    expect(names(graph.possibleDefinitionSources(main))).toEqual(['main.cbs', 'c64.cbi', 'nes.cbi', 'util.cbi']);
    expect(names(graph.usageSources(sourceIdentity(c64)))).toEqual(['main.cbs', 'c64.cbi', 'util.cbi']);
  });

  it('resolves names relative to the including file and by absolute path', () => {
    const inner = source('/proj/lib/inner.cbi', 'INCLUDE "c64.cbi"\nINCLUDE "/proj/util.cbi"', 'lib/inner.cbi');
    const graph = new IncludeGraph([inner, c64, util], {});
    expect(graph.definitionSources(inner).map((s) => s.name)).toEqual(['inner.cbi', 'c64.cbi', 'util.cbi']);
  });
});

describe('definitions', () => {
  it('prefer a direct include and fall back to a possible one', () => {
    expect(definitionsOf(request(main), 'Flash').map((d) => d.documentName)).toEqual(['c64.cbi']);
    // util.cbi includes lib/c64.cbi by its own name, so both are direct includes for nes.
    expect(definitionsOf(request(main, 'nes'), 'Flash').map((d) => d.documentName)).toEqual(['nes.cbi', 'c64.cbi']);
    expect(definitionsOf(request(main), 'OnlyNes').map((d) => d.documentName)).toEqual(['nes.cbi']);
  });

  it('fall back to exported API procedures, then declared symbols', () => {
    expect(definitionsOf(request(main), 'beep2').map((d) => d.documentId)).toEqual(['compiler-api:/opt/glimby/include/api/all.cbi']);
    expect(definitionsOf(request(main), 'Internal')).toEqual([]);
    expect(definitionsOf(request(main), 'BORDER').map((d) => [d.documentName, d.lineNumber, d.startColumn])).toEqual([['c64.cbi', 3, 7]]);
    expect(definitionsOf(request(main), 'MAXSPR')).toHaveLength(1);
  });

  it('never find a procedure inside a block comment', () => {
    expect(definitionsOf(request(main), 'Ghost')).toEqual([]);
    expect(pickerProcedures(main).map((p) => p.name)).toEqual(['Main']);
  });

  it('read an open document before the same file from disk', () => {
    const edited = { ...c64, id: 'file:/proj/lib/c64.cbi', content: '\n\nPROC Flash(colour)' };
    expect(definitionsOf(request(main, 'c64', [edited]), 'Flash')[0].lineNumber).toBe(3);
  });
});

describe('references and F12 navigation', () => {
  it('F12 on a declaration lists its calls with containers, never the declaration', () => {
    const answer = navigate(request(c64), 1, 'Flash');
    expect(answer.kind).toBe('usage');
    expect(answer.results.map((r) => [r.documentName, r.lineNumber, 'containerName' in r ? r.containerName : null])).toEqual([['main.cbs', 4, 'Main']]);
  });

  it('F12 on a call finds the definition through the filled include', () => {
    const answer = navigate(request(main), 4, 'Flash');
    expect(answer).toMatchObject({ kind: 'definition', results: [{ documentName: 'c64.cbi', lineNumber: 1, startColumn: 6 }] });
  });

  it('find references only for procedures', () => {
    expect(referencesFor(request(main), 'Helper').map((r) => r.documentName)).toEqual(['main.cbs']);
    expect(referencesFor(request(main), 'nothing')).toEqual([]);
  });
});

describe('signature help', () => {
  it('marks the third parameter after a nested call holding its own comma', () => {
    const text = main.content;
    const offset = text.indexOf('Helper(1, Mix(2, 3), ') + 'Helper(1, Mix(2, 3), '.length;
    expect(callAt(text, offset)).toEqual({ callee: 'Helper', argumentIndex: 2 });
    expect(signatureHelp(request(main), offset)).toEqual({
      signatures: [{ label: 'PROC Helper(a, b, c)', documentation: 'Defined in util.cbi', parameters: ['a', 'b', 'c'] }],
      activeParameter: 2,
    });
  });

  it('clamps the active parameter and answers nothing outside a call', () => {
    const current = source('/proj/x.cbs', 'INCLUDE "lib/c64.cbi"\nFlash(1, 2, 3)\nPRINT 1');
    const text = current.content;
    expect(signatureHelp(request(current), text.indexOf('3)'))?.activeParameter).toBe(0);
    expect(signatureHelp(request(current), text.length)).toBeNull();
    expect(signatureHelp(request(source('/proj/y.cbs', 'Beep2(')), 6)?.signatures[0].label).toBe('PROC Beep2(pitch)');
  });
});
