import { describe, expect, it } from 'vitest';
import { compileGrammar, tokenizeLines } from './token-grammar';
import { xmlTokenGrammar, yamlTokenGrammar } from './text-grammars';

// "text=class" per classed token of each line, blanks and unclassed text left out.
function dump(grammar: typeof xmlTokenGrammar, text: string): string[] {
  return tokenizeLines(compileGrammar(grammar), text).map((line) =>
    line
      .filter((token) => token.type !== '' && token.text.trim() !== '')
      .map((token) => `${token.text.trim()}=${token.type}`)
      .join(' '),
  );
}

describe('YAML and XML highlighting', () => {
  it('classes keys, values and comments of YAML', () => {
    expect(dump(yamlTokenGrammar, ['name: "Space Race" # title', '- target: c64', 'count: 3', 'on: true'].join('\n'))).toEqual([
      'name=type.yaml :=delimiter.yaml "Space Race"=string.yaml # title=comment.yaml',
      '- target=type.yaml :=delimiter.yaml',
      'count=type.yaml :=delimiter.yaml 3=number.yaml',
      'on=type.yaml :=delimiter.yaml true=keyword.yaml',
    ]);
  });

  it('keeps a comment open across lines and classes tags and attributes of XML', () => {
    expect(dump(xmlTokenGrammar, ['<?xml version="1.0"?>', '<!-- a <b> c', '-->', '<map width="8">&amp;</map>'].join('\n'))).toEqual([
      '<?xml=tag.xml version=attribute.name.xml ==delimiter.xml "1.0"=attribute.value.xml ?>=tag.xml',
      '<!-- a <b> c=comment.xml',
      '-->=comment.xml',
      '<map=tag.xml width=attribute.name.xml ==delimiter.xml "8"=attribute.value.xml >=tag.xml &amp;=string.escape.xml </map>=tag.xml',
    ]);
  });
});
