import { describe, expect, it } from 'vitest';
import { GUIDES, guideByPath } from './guides';
import { parseHelpMarkdown, parseInline, type InlineSpan } from './markdown';
import { classifyHelpLink } from './help-history';

function linkTargets(spans: InlineSpan[]): string[] {
  return spans.flatMap((span) => {
    if (span.kind === 'link') return [span.target, ...linkTargets(span.children)];
    if (span.kind === 'strong' || span.kind === 'emphasis') return linkTargets(span.children);
    return [];
  });
}

function textsOf(content: string): string[] {
  return parseHelpMarkdown(content).flatMap((block) => {
    if (block.kind === 'paragraph' || block.kind === 'quote') return [block.text];
    if (block.kind === 'list') return block.items;
    if (block.kind === 'table') return [...block.headings, ...block.rows.flat()];
    return [];
  });
}

const headingIds = (content: string) => parseHelpMarkdown(content).flatMap((block) => (block.kind === 'heading' ? [block.id] : []));

// Every link in a guide leads somewhere: an anchor on the page, another guide (and its anchor).
describe.each(GUIDES.map((guide) => [guide.title, guide.content] as const))('%s', (title, content) => {
  it('starts with its title and links only to headings and guides that exist', () => {
    expect(parseHelpMarkdown(content)[0]).toMatchObject({ kind: 'heading', level: 1, text: title });
    for (const target of textsOf(content).flatMap((text) => linkTargets(parseInline(text)))) {
      const link = classifyHelpLink(target, `${title}.md`);
      if (link.kind === 'anchor') expect(headingIds(content), target).toContain(`help-heading-${link.id}`);
      else if (link.kind === 'page') {
        const other = guideByPath(decodeURIComponent(link.pathPart));
        expect(other, target).not.toBeNull();
        if (link.anchor) expect(headingIds(other!.content), target).toContain(`help-heading-${link.anchor}`);
      }
    }
  });
});
