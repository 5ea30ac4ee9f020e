import { describe, expect, it } from 'vitest';
import { anchorSlug, fitRow, parseHelpMarkdown, parseInline } from './markdown';
import { EMPTY_HISTORY, canGoBack, classifyHelpLink, currentPage, goBack, pushPage, startHistory } from './help-history';

describe('help Markdown blocks', () => {
  it('gives headings anchor ids, numbering repeats', () => {
    const blocks = parseHelpMarkdown('# Troubleshooting ##\n## Trouble`shooting`\n### *** \n#### Build & Run: *the* matrix');
    expect(blocks).toEqual([
      { kind: 'heading', level: 1, text: 'Troubleshooting', id: 'help-heading-troubleshooting' },
      { kind: 'heading', level: 2, text: 'Trouble`shooting`', id: 'help-heading-troubleshooting-2' },
      { kind: 'heading', level: 3, text: '***', id: 'help-heading-section' },
      { kind: 'heading', level: 4, text: 'Build & Run: *the* matrix', id: 'help-heading-build-run-the-matrix' },
    ]);
    expect(anchorSlug('troubleshooting')).toBe('help-heading-troubleshooting');
  });

  it('ends a paragraph where a list, heading, quote, rule or fence starts', () => {
    const text = ['First line', '  second line', '1. one', '2. two', '- bullet', 'After', '> quoted', '>more', 'x', '---', 'y', '```basic', 'PRINT 1', '', '```', 'z', '# H'].join('\r\n');
    expect(parseHelpMarkdown(text)).toEqual([
      { kind: 'paragraph', text: 'First line second line' },
      { kind: 'list', ordered: true, items: ['one', 'two'] },
      { kind: 'list', ordered: false, items: ['bullet'] },
      { kind: 'paragraph', text: 'After' },
      { kind: 'quote', text: 'quoted more' },
      { kind: 'paragraph', text: 'x' },
      { kind: 'rule' },
      { kind: 'paragraph', text: 'y' },
      { kind: 'code', language: 'basic', text: 'PRINT 1\n' },
      { kind: 'paragraph', text: 'z' },
      { kind: 'heading', level: 1, text: 'H', id: 'help-heading-h' },
    ]);
  });

  it('reads tables and an unclosed fence', () => {
    const blocks = parseHelpMarkdown('| Key | Does |\n| :--- | ---: |\n| ⌘B | Build |\n| ⌘R |\nafter\n\n```\nopen to the end');
    expect(blocks).toEqual([
      { kind: 'table', headings: ['Key', 'Does'], rows: [['⌘B', 'Build'], ['⌘R']] },
      { kind: 'paragraph', text: 'after' },
      { kind: 'code', language: '', text: 'open to the end' },
    ]);
    expect(fitRow(['⌘R'], 2)).toEqual(['⌘R', '']);
    expect(fitRow(['a', 'b', 'c'], 2)).toEqual(['a', 'b']);
    // A pipe without a delimiter row under it is plain text.
    expect(parseHelpMarkdown('a | b\nc')).toEqual([{ kind: 'paragraph', text: 'a | b c' }]);
  });

  it('reads inline code, links, strong and emphasis, nesting inside links and strong', () => {
    expect(parseInline('Press `**B**` or [the **Build** button](#building) for _speed_ and __more__ *now*.')).toEqual([
      { kind: 'text', text: 'Press ' },
      { kind: 'code', text: '**B**' },
      { kind: 'text', text: ' or ' },
      { kind: 'link', target: '#building', children: [{ kind: 'text', text: 'the ' }, { kind: 'strong', children: [{ kind: 'text', text: 'Build' }] }, { kind: 'text', text: ' button' }] },
      { kind: 'text', text: ' for ' },
      { kind: 'emphasis', children: [{ kind: 'text', text: 'speed' }] },
      { kind: 'text', text: ' and ' },
      { kind: 'strong', children: [{ kind: 'text', text: 'more' }] },
      { kind: 'text', text: ' ' },
      { kind: 'emphasis', children: [{ kind: 'text', text: 'now' }] },
      { kind: 'text', text: '.' },
    ]);
    expect(parseInline('<script>alert(1)</script>')).toEqual([{ kind: 'text', text: '<script>alert(1)</script>' }]);
  });
});

describe('help history and links', () => {
  const page = (path: string) => ({ path, content: path });

  it('goes back through followed pages and drops the pages ahead on a new link', () => {
    let history = startHistory(page('/h/a.md'));
    history = pushPage(history, page('/h/b.md'));
    history = pushPage(history, page('/h/c.md'));
    history = goBack(goBack(history));
    expect(currentPage(history)?.path).toBe('/h/a.md');
    expect(canGoBack(history)).toBe(false);
    expect(goBack(history)).toBe(history);
    history = pushPage(goBack(pushPage(history, page('/h/b.md'))), page('/h/d.md'));
    expect(history.pages.map((entry) => entry.path)).toEqual(['/h/a.md', '/h/d.md']);
    expect(currentPage(EMPTY_HISTORY)).toBeNull();
  });

  it.each([
    ['#Troubleshooting%20tips', { kind: 'anchor', id: 'Troubleshooting tips' }],
    ['HTTPS://example.org/x', { kind: 'outside', url: 'HTTPS://example.org/x' }],
    ['mailto:a@b', { kind: 'outside', url: 'mailto:a@b' }],
    ['../guides/./Build%20Notes.md#run', { kind: 'page', pathPart: '../guides/./Build%20Notes.md', path: '/opt/glimby/guides/Build Notes.md', anchor: 'run' }],
    ['types.md', { kind: 'page', pathPart: 'types.md', path: '/opt/glimby/help/types.md', anchor: null }],
    ['../../../../x.md', { kind: 'page', pathPart: '../../../../x.md', path: '/x.md', anchor: null }],
  ])('%s', (target, expected) => {
    expect(classifyHelpLink(target, '/opt/glimby/help/index.md')).toEqual(expected);
  });

  it('keeps a Windows page separator', () => {
    expect(classifyHelpLink('b.md', 'C:\\glimby\\help\\a.md')).toMatchObject({ path: 'C:\\glimby\\help\\b.md' });
  });
});
