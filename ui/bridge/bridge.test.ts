import { describe, expect, it } from 'vitest';
import { errorText, invoke, shellMode } from './bridge';

describe('bridge outside the desktop shell', () => {
  it('runs in preview mode and answers from the preview', async () => {
    expect(shellMode).toBe('preview');
    await expect(invoke('default_projects_root')).resolves.toMatch(/Programming$/);
  });

  it('rejects an unknown request with a message string', async () => {
    await expect(invoke('build_source', {})).rejects.toBe('build_source is not available in the browser preview.');
  });

  it.each([
    ['plain text', 'disk full', 'disk full'],
    ['an Error', new Error('broken pipe'), 'broken pipe'],
    ['anything else', 42, '42'],
  ])('turns %s into the message text', (_label, error, text) => {
    expect(errorText(error)).toBe(text);
  });
});
