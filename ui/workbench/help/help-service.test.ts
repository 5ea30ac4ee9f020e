// The help tab's history against a small set of help files: links, Back, failures, guides.
import { beforeEach, describe, expect, it, vi } from 'vitest';

const files = new Map<string, string>([
  ['/opt/glimby/glimbybasic', ''],
  ['/opt/glimby/doc/LANGUAGE.md', '# Language\n[Types](types/TYPES.md#u8)'],
  ['/opt/glimby/doc/types/TYPES.md', '# Types\n## U8'],
]);
vi.mock('../../bridge/bridge', () => ({
  shellMode: 'desktop',
  errorText: String,
  invoke: vi.fn(async (name: string, args: { path?: string }) => {
    if (name === 'open_glimby_basic_help') return '/opt/glimby/doc/LANGUAGE.md';
    if (name === 'read_source_file') {
      const text = files.get(args.path!);
      if (text === undefined) throw `${args.path}: No such file or directory (os error 2)`;
      return text;
    }
    throw `unexpected command ${name}`;
  }),
}));

const help = await import('./help-service');
const { currentPage } = await import('./help-history');
const { getDocumentState } = await import('../documents/document-store');
const { clearOutput, outputEntries } = await import('../shell/output-log');

const shown = () => currentPage(help.getHelpHistory())?.path;
const lastLog = () => outputEntries()[outputEntries().length - 1];

beforeEach(() => {
  help.resetHelp();
  clearOutput();
});

describe('help viewer', () => {
  it('opens the language help, follows a relative link with an anchor, and goes back', async () => {
    await help.openLanguageHelp();
    expect(lastLog()).toMatchObject({ kind: 'success', text: 'Opened glimbyBASIC help: /opt/glimby/doc/LANGUAGE.md' });
    expect(getDocumentState()).toMatchObject({ helpName: 'LANGUAGE.md', helpActive: true });
    await help.followHelpLink('types/TYPES.md#u8');
    expect(shown()).toBe('/opt/glimby/doc/types/TYPES.md');
    expect(help.takePendingAnchor()).toBe('u8');
    help.helpBack();
    expect(shown()).toBe('/opt/glimby/doc/LANGUAGE.md');
  });

  it('keeps the page and history when a link cannot be read', async () => {
    await help.openLanguageHelp();
    const before = help.getHelpHistory();
    await help.followHelpLink('missing.md');
    expect(help.getHelpHistory()).toBe(before);
    expect(lastLog()).toEqual(expect.objectContaining({ kind: 'error', text: expect.stringMatching(/^Could not open help link missing\.md: /) }));
  });

  it('opens a guide alone and follows a link to another guide', async () => {
    await help.openLanguageHelp();
    help.openGuide('Glimby Studio Guide');
    expect(help.getHelpHistory().pages.map((page) => page.path)).toEqual(['Glimby Studio Guide.md']);
    expect(lastLog()).toMatchObject({ kind: 'success', text: 'Opened Glimby Studio Guide.' });
    await help.followHelpLink('Charset/Tile%20Editor%20Guide.md');
    expect(shown()).toBe('Charset/Tile Editor Guide.md');
    expect(currentPage(help.getHelpHistory())?.content).toMatch(/^# Charset\/Tile Editor Guide/);
  });
});
